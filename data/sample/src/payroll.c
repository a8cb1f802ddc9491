/* Payroll run: prints the pay period and stamps the export file. */
#include <stdio.h>
#include <string.h>
#include <time.h>

struct period {
    int start_yy;          /* two-digit year of the period start */
    int start_month;
    int stamp;             /* seconds since 1970 */
};

/* Writes "Period 03/1999" style headers. */
void print_period(FILE *out, const struct tm *t)
{
    fprintf(out, "Period %02d/19%02d\n", t->tm_mon + 1, t->tm_year);
}

/* The two-digit year that the old bank format wants. */
int bank_year(const struct tm *t)
{
    return t->tm_year % 100;
}

void stamp_period(struct period *p)
{
    int now = time(NULL);
    p->stamp = now;
}

void export_name(char *buf, size_t size, const struct tm *t)
{
    strftime(buf, size, "pay-%d%m%y.csv", t);
}

// Orvane:Block:NoIssues:jmartin:B5E4WV72:Reviewed 2026-11: the bank fixes the header format, years elsewhere are full
/* Bank file header: the bank's format has a two-digit year field. */
void bank_header(FILE *out, const struct tm *t)
{
    fprintf(out, "H%02d%02d%02d\n", t->tm_year % 100, t->tm_mon + 1, t->tm_mday);
}

int full_year(const struct tm *t)
{
    return t->tm_year + 1900;
}

void iso_date(char *buf, size_t size, const struct tm *t)
{
    strftime(buf, size, "%Y-%m-%d", t);
}
// Orvane:End:

// Orvane:Line:Checked:jmartin:CYL7ZNEY:century added by hand
int fiscal_year(const struct tm *t) { return 2000 + t->tm_year % 100; }

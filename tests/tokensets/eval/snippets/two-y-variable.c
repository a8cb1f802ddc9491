// Paraphrased from: https://github.com/mdbtools/mdbtools/issues/39
static const char *short_fmt = "%m/%d/%y";

size_t format_date(char *out, size_t n, const struct tm *t)
{
    // strftime returns 0 when the formatted date and its NUL do not fit in n.
    return strftime(out, n, short_fmt, t);
}

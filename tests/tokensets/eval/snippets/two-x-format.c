// Paraphrased from: https://github.com/mdbtools/mdbtools/issues/39
static char date_fmt[64] = "%x %X";

void mdb_set_date_fmt(const char *fmt)
{
    // Going through "%s" copies fmt literally, cut to 63 characters plus the NUL.
    snprintf(date_fmt, sizeof(date_fmt), "%s", fmt);
}

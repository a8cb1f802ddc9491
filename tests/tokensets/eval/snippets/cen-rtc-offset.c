// Paraphrased from: https://github.com/ViudiraTech/Uinxed-Kernel/pull/72
int get_year(void)
{
    return read_cmos(CMOS_YEAR) - 30 + 2010;
}

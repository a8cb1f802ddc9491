// Paraphrased from: https://github.com/joncampbell123/dosbox-x/pull/5365
void unix_to_filetime(time_t t, FILETIME *ft)
{
    // Int32x32To64 takes both operands as 32-bit signed ints and returns their 64-bit product.
    LONGLONG ll = Int32x32To64(t, 10000000) + 116444736000000000LL;
    ft->dwLowDateTime = (DWORD)ll;
}

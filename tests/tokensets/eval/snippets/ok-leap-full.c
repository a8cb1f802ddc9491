// The fixed form, from: https://github.com/oven-sh/bun/issues/28663
int is_leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

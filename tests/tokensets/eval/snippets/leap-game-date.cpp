// Paraphrased from: https://github.com/OpenLoco/OpenLoco/issues/1671
static bool isLeapYear(int32_t year)
{
    return (year % 4) == 0;
}

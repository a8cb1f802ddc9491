// Adapted from Fortran code in: https://github.com/Unidata/gempak/issues/50
int full_year(int iyy)
{
    if (iyy <= 20)
        return iyy + 2000;
    return iyy + 1900;
}

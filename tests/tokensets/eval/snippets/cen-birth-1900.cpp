// Paraphrased from: https://github.com/wwivbbs/wwiv/issues/86
void show_birthday(const User &u)
{
    // Year prints as 1900 plus birth_year_digits(), so 85 gives 1985.
    bout << u.birth_month() << "/" << u.birth_day() << "/" << 1900 + u.birth_year_digits();
}

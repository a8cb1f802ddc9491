// Source: own example of the safe idiom, no public report
int year = tm->tm_year + 1900;

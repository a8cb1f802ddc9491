// Source: own example of the safe idiom, no public report
bool leap = DateTime.IsLeapYear(year);

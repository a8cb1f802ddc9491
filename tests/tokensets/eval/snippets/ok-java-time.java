// Source: own example of the safe idiom, no public report
int year = LocalDate.now().getYear();

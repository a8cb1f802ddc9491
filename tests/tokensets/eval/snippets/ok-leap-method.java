// Source: own example of the safe idiom, no public report
boolean leap = (d.getYear() % 4 == 0 && d.getYear() % 100 != 0) || d.getYear() % 400 == 0;

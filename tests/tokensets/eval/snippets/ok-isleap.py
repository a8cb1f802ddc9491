# Source: own example of the safe idiom, no public report
leap = calendar.isleap(year)

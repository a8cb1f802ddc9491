' Source: own example of the safe idiom, no public report
y = Year(Date)

// Source: own example of the safe idiom, no public report
DateTimeFormatter f = DateTimeFormatter.ofPattern("yyyy-MM-dd");

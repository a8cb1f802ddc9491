// Source: own example of the safe idiom, no public report
val year = LocalDate.now().year

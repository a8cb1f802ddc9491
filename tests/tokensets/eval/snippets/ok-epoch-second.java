// Source: own example of the safe idiom, no public report
long seconds = Instant.now().getEpochSecond();

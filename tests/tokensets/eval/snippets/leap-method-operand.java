// Paraphrased from: https://github.com/JodaOrg/joda-time/issues/16
boolean leap(Calendar c) {
    return c.get(Calendar.YEAR) % 4 == 0;
}

// Paraphrased from: https://github.com/code-troopers/android-betterpickers/pull/201
int daysInFebruary(int year) {
    return (year % 4 == 0) ? 29 : 28;
}

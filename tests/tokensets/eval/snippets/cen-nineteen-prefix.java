// Paraphrased from: https://github.com/EclipseNebula/nebula/pull/64
String yearText(Date date) {
    return "19" + String.format("%02d", date.getYear() % 100);
}

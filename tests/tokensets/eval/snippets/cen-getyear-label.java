// Paraphrased from: https://github.com/jjobes/SlideDateTimePicker/issues/27
private void updateYearLabel(Date date) {
    yearLabel.setText(String.valueOf(date.getYear()));
}

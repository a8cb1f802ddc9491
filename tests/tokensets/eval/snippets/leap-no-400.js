// Paraphrased from: https://github.com/jfmdev/ngComboDatePicker/issues/25
function isLeap(y) {
  return y % 4 == 0 && y % 100 != 0;
}

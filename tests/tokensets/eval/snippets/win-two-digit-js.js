// Paraphrased from: https://github.com/moment/moment/issues/2324
moment.parseTwoDigitYear = function (input) {
  return +input + (+input > 68 ? 1900 : 2000);
};

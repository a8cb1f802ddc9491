// Paraphrased from: https://github.com/jquerytools/jquerytools/issues/79
function parseInput(date) {
  var year = date.getYear() + 1900;
  return new Date(year, date.getMonth(), date.getDate());
}

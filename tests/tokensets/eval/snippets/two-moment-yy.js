// Paraphrased from: https://github.com/moment/moment/issues/2324
function birthDate(input) {
  return moment(input, 'DD/MM/YY');
}

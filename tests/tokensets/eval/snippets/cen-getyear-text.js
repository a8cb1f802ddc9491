// Paraphrased from: https://github.com/codebox/bitmeteros/issues/3
function showSince(d) {
  sinceField.textContent = d.getDate() + '/' + (d.getMonth() + 1) + '/' + d.getYear();
}

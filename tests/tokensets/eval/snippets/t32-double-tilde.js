// Paraphrased from: https://github.com/kjur/jsrsasign/issues/538
function zuluToSeconds(s) {
  return ~~(zuluToMillis(s) / 1000);
}

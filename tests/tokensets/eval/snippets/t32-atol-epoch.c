// Paraphrased from: https://github.com/InterNetNews/inn/issues/291
time_t arrived;

arrived = (time_t) atol(field);

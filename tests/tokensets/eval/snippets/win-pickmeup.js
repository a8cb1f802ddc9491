// Paraphrased from: https://github.com/nazar-pc/PickMeUp/issues/217
y += y > 100 ? 0 : (y < 70 ? 2000 : 1900);

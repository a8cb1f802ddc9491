// Paraphrased from: https://github.com/parallaxinc/propgcc/issues/34
#define isleap(y) (((y) % 4) == 0)

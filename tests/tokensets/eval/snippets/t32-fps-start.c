// Paraphrased from: https://github.com/wiiuse/wiiuse/pull/162
int frames = 0;
int started = time(NULL);

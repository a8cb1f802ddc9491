// Paraphrased from: https://github.com/openssl/openssl/pull/17703
long finish;

finish = (long)((unsigned long)time(NULL) + max_seconds);

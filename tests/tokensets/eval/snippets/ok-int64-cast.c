// The fixed form, from: https://github.com/tsoding/nob.h/pull/191
int64_t stamp = (int64_t)time(NULL);

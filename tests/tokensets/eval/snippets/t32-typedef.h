// Paraphrased from: https://github.com/tianocore/edk2/pull/3710
typedef INT32 time_t;

struct tm *gmtime(const time_t *timer);

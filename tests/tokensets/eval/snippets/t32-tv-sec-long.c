// Paraphrased from: https://github.com/curl/curl/pull/7466
struct timeval now_fallback(void)
{
    struct timeval now;
    now.tv_sec = (long)time(NULL);
    // time() gives only whole seconds, so the microsecond part is zero.
    now.tv_usec = 0;
    return now;
}

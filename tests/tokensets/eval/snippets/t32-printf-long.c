// Paraphrased from: https://github.com/InterNetNews/inn/issues/291
void log_expiry(time_t expires)
{
    syslog(LOG_INFO, "expires at %ld", (long) expires);
}

// The fixed form, from: https://github.com/curl/curl/pull/7466
now.tv_sec = time(NULL);

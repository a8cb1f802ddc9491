// Paraphrased from: https://github.com/punktniklas/NiKom/issues/1
sprintf(datestr, "%02d%02d%02d", ts->tm_year, ts->tm_mon + 1, ts->tm_mday);

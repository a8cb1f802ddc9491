// Paraphrased from: https://github.com/Deek/CoCoC/issues/3
sprintf(buf, "%.3s %.3s %2d %02d:%02d:%02d 19%d\n", day_name, mon_name,
        t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec, t->tm_year);

// Source: own example of the safe idiom, no public report
time_t now = time(NULL);

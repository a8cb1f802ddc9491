// Source: own example of the safe idiom, no public report
#if 0
int started = time(NULL);
#endif

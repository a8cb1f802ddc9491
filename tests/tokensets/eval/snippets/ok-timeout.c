// Source: own example of the safe idiom, no public report
int timeout_ms = 5000;
int retry_delay = 250;

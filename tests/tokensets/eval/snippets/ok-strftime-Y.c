// Source: own example of the safe idiom, no public report
strftime(buf, sizeof buf, "%Y-%m-%d", tm);

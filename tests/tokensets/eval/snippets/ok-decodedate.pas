// Source: own example of the safe idiom, no public report
DecodeDate(Now, Y, M, D);

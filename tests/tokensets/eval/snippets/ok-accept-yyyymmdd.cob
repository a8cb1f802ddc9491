      *> Source: own example of the safe idiom, no public report
           ACCEPT WS-TODAY FROM DATE YYYYMMDD.

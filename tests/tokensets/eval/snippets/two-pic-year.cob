      *> Paraphrased from: https://github.com/UnsafeLabs/Bounty-Hunters/issues/373
       01  WS-CERT-EXPIRY-PARSED.
           05  WS-EXP-YEAR-2D        PIC 9(2).
           05  WS-EXP-MONTH          PIC 9(2).

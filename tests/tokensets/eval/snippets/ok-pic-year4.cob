      *> The fixed form, from: https://github.com/UnsafeLabs/Bounty-Hunters/pull/599
           05  WS-EXP-YEAR           PIC 9(4).

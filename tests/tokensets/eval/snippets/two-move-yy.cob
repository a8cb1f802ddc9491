      *> Paraphrased from: https://github.com/UnsafeLabs/Bounty-Hunters/issues/373
           MOVE WS-CERT-NOT-AFTER(1:2) TO WS-EXP-YEAR-2D
           MOVE WS-CURR-YEAR(3:2) TO WS-CURR-YEAR-2D
           IF WS-EXP-YEAR-2D < WS-CURR-YEAR-2D

      *> Adapted from COBOL test-suite code in: https://github.com/opensourcecobol/opensourcecobol4j/pull/162
       PROCEDURE DIVISION.
           ACCEPT WS-TODAY FROM DATE.
           MOVE WS-TODAY(1:2) TO WS-RUN-YY.

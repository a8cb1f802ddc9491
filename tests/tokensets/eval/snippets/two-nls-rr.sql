-- Paraphrased from: https://github.com/IvorySQL/IvorySQL/issues/472
ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'RR-MM-DD HH24.MI.SS.FF';

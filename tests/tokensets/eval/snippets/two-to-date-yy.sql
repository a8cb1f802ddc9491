-- Paraphrased from: https://github.com/oceanbase/oceanbase/issues/2319
INSERT INTO orders (id, placed)
VALUES (7, TO_DATE('31-12-99', 'DD-MM-YY'));

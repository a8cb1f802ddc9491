-- Paraphrased from: https://github.com/mysqljs/mysql/issues/1198
CREATE TABLE operations (
  id INT PRIMARY KEY,
  last_op_time INT(20) NOT NULL
);

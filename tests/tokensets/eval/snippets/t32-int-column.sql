-- Paraphrased from: https://github.com/SimpleMachines/SMF/issues/8947
CREATE TABLE messages (
  id_msg INT NOT NULL AUTO_INCREMENT,
  poster_time INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_msg)
);

-- Paraphrased from: https://github.com/openwebwork/webwork2/issues/952
CREATE TABLE course_key (
  user_id VARCHAR(100) NOT NULL,
  session_key VARCHAR(40) NOT NULL,
  expires_at TIMESTAMP NOT NULL
);

-- Paraphrased from: https://github.com/abeiro/HerikaServer/pull/540
CREATE TABLE public.memory (
    speaker text,
    localts integer,
    gamets bigint
);

-- The fixed form, from: https://github.com/abeiro/HerikaServer/pull/540
ALTER TABLE public.memory ALTER COLUMN localts TYPE bigint;

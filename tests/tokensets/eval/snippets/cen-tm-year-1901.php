// Paraphrased from: https://github.com/fuel/core/pull/17
$parsed = strptime($input, $format);
$year = $parsed['tm_year'] + 1901;

# Paraphrased from: https://github.com/Perl/perl5/issues/17411
$year += ($year < 50) ? 2000 : 1900 if $year < 100;

# Paraphrased from: https://github.com/Perl/perl5/issues/848
my ($sec, $min, $hour, $mday, $mon, $year) = localtime($submitdate);
my $date = sprintf("%02d:%02d %s %d, %04d", $hour, $min, $month, $mday, $year);

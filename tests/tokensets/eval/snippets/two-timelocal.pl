# Paraphrased from: https://github.com/gbarr/perl-TimeDate/pull/8
my ($dd, $mm, $yy) = $text =~ /(\d\d)(\d\d)(\d\d)/;
my $time = timelocal(0, 0, 0, $dd, $mm - 1, $yy);

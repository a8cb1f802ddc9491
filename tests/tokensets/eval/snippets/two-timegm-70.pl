# Paraphrased from: https://github.com/Perl/perl5/issues/16431
my $offset = timegm(0, 0, 0, 1, 0, 70);

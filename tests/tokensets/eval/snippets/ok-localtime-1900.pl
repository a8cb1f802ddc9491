# The fixed form, from: https://github.com/Perl/perl5/issues/848
my $year = (localtime)[5] + 1900;

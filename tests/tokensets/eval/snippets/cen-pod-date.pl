# Paraphrased from: https://github.com/Perl/perl5/issues/1088
sub makedate {
    my ($mday, $mon, $year) = (localtime shift)[3, 4, 5];
    return "$mday/$months[$mon]/$year";
}

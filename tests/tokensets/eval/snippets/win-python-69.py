# Paraphrased from: https://github.com/akoumjian/datefinder/issues/106
def expand_year(yy):
    return 1900 + yy if yy >= 69 else 2000 + yy

# Adapted from Lisp code in: https://github.com/Interlisp/medley/issues/1114
def short_year(today):
    return str(today.year)[2:]

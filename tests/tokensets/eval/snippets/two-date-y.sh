# Adapted from Lisp code in: https://github.com/Interlisp/medley/issues/1114
stamp=$(date +%y%m%d)
cp report.txt "archive/report-$stamp.txt"

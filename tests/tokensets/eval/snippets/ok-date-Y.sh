# Source: own example of the safe idiom, no public report
stamp=$(date +%Y%m%d)

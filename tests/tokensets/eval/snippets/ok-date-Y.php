// Source: own example of the safe idiom, no public report
$today = date('Y-m-d');

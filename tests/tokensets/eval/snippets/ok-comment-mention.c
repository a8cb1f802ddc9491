// Source: own example of the safe idiom, no public report
/* The old report printed "19" + yy here; see the 2000 rollover notes. */
print_year(buffer, full_year);

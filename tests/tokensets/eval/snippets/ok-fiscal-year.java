// Source: own example of the safe idiom, no public report
int fiscalYear = report.getFiscalYear();
int startYear = contract.getStartYear();

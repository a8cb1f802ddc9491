// The fixed form, from: https://github.com/jquerytools/jquerytools/issues/79
var year = date.getFullYear();

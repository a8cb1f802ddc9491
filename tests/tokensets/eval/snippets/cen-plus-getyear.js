// Paraphrased from: https://github.com/fullcalendar/fullcalendar/issues/786
function titleFor(view) {
  var fullYear = 1900 + view.start.getYear();
  return monthNames[view.start.getMonth()] + ' ' + fullYear;
}

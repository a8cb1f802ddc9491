// Adapted from Objective-C code in: https://github.com/WenchaoD/FSCalendar/issues/1264
var header = date.ToString("YYYY-MM-dd");

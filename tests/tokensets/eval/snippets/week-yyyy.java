// Adapted from Objective-C code in: https://github.com/WenchaoD/FSCalendar/issues/1264
private static final SimpleDateFormat DAY = new SimpleDateFormat("YYYY-MM-dd");

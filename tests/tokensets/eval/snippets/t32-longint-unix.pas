// Adapted from general (a y2038 audit request) code in: https://github.com/pasdoc/pasdoc/issues/212
var
  Stamp: LongInt;
begin
  Stamp := DateTimeToUnix(Now);

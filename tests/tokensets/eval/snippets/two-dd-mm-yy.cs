// Adapted from Red code in: https://github.com/red/red/issues/5666
var issued = DateTime.ParseExact(text, "dd/MM/yy", CultureInfo.InvariantCulture);

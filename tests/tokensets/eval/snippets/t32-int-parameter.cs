// Paraphrased from: https://github.com/openbullet/OpenBullet2/issues/623
public static DateTime UnixTimeToDate(int unixTime, string format)
{
    return DateTimeOffset.FromUnixTimeSeconds(unixTime).UtcDateTime;
}

// Paraphrased from: https://github.com/G6EJD/ESP32-e-Paper-Weather-Display/issues/147
String ConvertUnixTime(int unix_time)
{
    time_t tm = unix_time;
    struct tm *now_tm = localtime(&tm);
    char output[40];
    // %R writes the local time as 24-hour hours and minutes, for example 14:05.
    strftime(output, sizeof(output), "%R", now_tm);
    return output;
}

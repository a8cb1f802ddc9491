// Paraphrased from: https://github.com/schwehr/generic-sensor-format/issues/46
struct sensor_time
{
    int tv_sec;
    int tv_nsec;
};

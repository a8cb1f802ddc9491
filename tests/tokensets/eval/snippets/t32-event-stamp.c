// Paraphrased from: https://github.com/telmich/gpm/pull/52
int stamp;

stamp = time(0);
if (stamp - last_click < double_click_delay)
    report_double_click();

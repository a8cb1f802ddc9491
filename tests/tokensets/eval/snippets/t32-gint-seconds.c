// Paraphrased from: https://github.com/mate-desktop/mate-panel/pull/1543
static gint last_refresh;

static void on_tick(void)
{
    // Divides the microsecond wall-clock time by G_USEC_PER_SEC to get whole seconds.
    last_refresh = (gint) (g_get_real_time() / G_USEC_PER_SEC);
}

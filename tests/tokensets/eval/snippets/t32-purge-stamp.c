// Paraphrased from: https://github.com/theimpossibleastronaut/rmw/pull/444
static int last_purge;

void remember_purge(void)
{
    last_purge = time(NULL);
}

// Paraphrased from: https://github.com/llvm/llvm-project/issues/111108
char *format_time(const time_t *t)
{
    // Any time greater than the largest int32_t gives nullptr instead of text.
    if (*t > std::numeric_limits<int32_t>::max())
        return nullptr;
    return asctime(localtime(t));
}

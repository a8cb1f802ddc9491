// Paraphrased from: https://github.com/boostorg/iostreams/pull/193
long header_mtime(const unsigned char *b)
{
    // Builds the value from bytes 4 to 7 in little-endian order, with b[4] lowest.
    return b[4] | (b[5] << 8) | (b[6] << 16) | (b[7] << 24);
}

// Byte masks: every instruction set the machine runs marks the same bytes.
#include "scan/ByteMask.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace orv
{
namespace
{

// Reference answer built one byte at a time: bit i is set when byte i equals c. For example, c
// found at offsets 0 and 3 gives 0b1001, which is 9.
std::uint64_t ByteByByte(const unsigned char* p, unsigned char c)
{
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kByteMaskBlock; ++i)
        mask |= std::uint64_t(p[i] == c) << i;
    return mask;
}

TEST(ByteMask, EveryInstructionSetMarksTheBytesThatEqual)
{
    using Equal = std::uint64_t (*)(const unsigned char*, unsigned char);
    // Each build is paired with its ByteIsa so that an instruction set this machine lacks can be
    // skipped instead of run.
    const std::array<std::pair<ByteIsa, Equal>, 3> builds{{{ByteIsa::portable, SBytesPortable::Equal},
                                                           {ByteIsa::avx2, SBytesAvx2::Equal},
                                                           {ByteIsa::avx512, SBytesAvx512::Equal}}};
    std::mt19937 random(20261212);
    // Blocks from a small alphabet so that most bytes repeat, read at odd offsets.
    std::array<unsigned char, kByteMaskBlock + 7> text{};
    for (int round = 0; round < 2000; ++round)
    {
        for (auto& byte : text)
            byte = static_cast<unsigned char>(random() % 4 == 0 ? random() % 256 : "\n\r:e\xff"[random() % 5]);
        // Starting 0 to 7 bytes in keeps a whole block inside the 7 spare bytes of the array and
        // misaligns most blocks.
        const unsigned char* block = text.data() + random() % 8;
        // One round in three looks for any byte, which may be absent. Other rounds look for a byte
        // taken from the text, so matches are usually present.
        const auto wanted = static_cast<unsigned char>(round % 3 == 0 ? random() % 256 : block[random() % 64]);
        for (const auto& [isa, equal] : builds)
        {
            if (!ByteIsaSupported(isa))
                continue;
            ASSERT_EQ(equal(block, wanted), ByteByByte(block, wanted))
                << "instruction set " << static_cast<int>(isa) << ", byte " << int(wanted);
        }
    }
}

} // namespace
} // namespace orv

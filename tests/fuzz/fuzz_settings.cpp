// Fuzzes the binary settings values the desktop program reads from the hive.
// Input: a selector byte, then the value. Selector bit 0 clear: a 92-byte font
// description, which must store back to the same bytes and whose pixel height
// survives the trip through the control's LOGFONT. Set: a column layout for a
// list of (selector >> 1) columns, which must give a permutation that stores
// and reads back to the same layout.
#include "platform/ColumnLayout.h"
#include "platform/FontDescription.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>

using namespace orv;

namespace
{

// Heights whose 1/10000 points still fit the LOGFONT's 32 bits.
constexpr int32_t kMaxRoundTripPixels = 200000;

void Font(std::span<const uint8_t> bytes)
{
    const auto description = DescriptionFromBytes(bytes);
    if (!description)
        return;
    const auto stored = DescriptionBytes(*description);
    if (!std::equal(stored.begin(), stored.end(), bytes.begin(), bytes.end()))
        std::abort();
    const int32_t pixels = PixelHeight(*description);
    const SFontDescription back = DescriptionFromLogFont(LogFontFromDescription(*description));
    if (pixels <= kMaxRoundTripPixels && back.lfHeight != -pixels)
        std::abort();
    (void)PointsFromPixels(pixels);
}

void Layout(std::span<const uint8_t> bytes, size_t columns)
{
    const auto layout = ColumnLayoutFromBytes(bytes, columns);
    if (!layout)
        return;
    std::vector<int> sorted = layout->order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(columns);
    std::iota(identity.begin(), identity.end(), 0);
    if (layout->widths.size() != columns || sorted != identity)
        std::abort();
    const auto again = ColumnLayoutFromBytes(ColumnLayoutBytes(*layout), columns);
    if (!again || again->widths != layout->widths || again->order != layout->order)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> value(data + 1, size - 1);
    if ((data[0] & 1) == 0)
        Font(value);
    else
        Layout(value, data[0] >> 1);
    return 0;
}

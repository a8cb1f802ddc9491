// The program-wide string table assembled from the subsystems' registrations,
// and the printf-style formatter for its texts.
#include "platform/StringTable.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace orv
{
namespace
{

// One state serves every registration and lookup, and the mutex guards both containers, because
// registrations run from static initializers in an unspecified order.
struct TableState
{
    std::mutex mutex;
    // The first registration of an id wins. The stored pointers are kept as given, so texts and
    // table names must live for the whole run.
    std::map<unsigned, std::pair<const char*, const char*>> texts; // id -> (text, table name)
    std::vector<std::string> duplicates;
};

// A function-local static, so the state exists before the first registration, even when that
// registration runs from another translation unit's static initializer.
TableState& Tables()
{
    static TableState state;
    return state;
}

// A text argument is used verbatim whatever the conversion. A signed value goes through uint64_t
// for u, x and X, so -1 with %x prints ffffffffffffffff.
std::string FormatNumber(const FormatArg& arg, char conversion, bool leftAlign, bool zeroPad, int width)
{
    std::string digits;
    if (const auto* text = std::get_if<std::string_view>(&arg))
        digits = *text;
    else
    {
        const bool isSigned = std::holds_alternative<int64_t>(arg);
        const int64_t s = isSigned ? std::get<int64_t>(arg) : 0;
        const uint64_t u = isSigned ? static_cast<uint64_t>(s) : std::get<uint64_t>(arg);
        char buffer[32];
        switch (conversion)
        {
        case 'u':
            std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(u));
            break;
        case 'x':
            std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(u));
            break;
        case 'X':
            std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(u));
            break;
        case 'c':
            // %c keeps only the low byte of the value.
            buffer[0] = static_cast<char>(u);
            buffer[1] = '\0';
            break;
        case 's':
            // a number given for %s prints as a decimal
        default:
            if (isSigned)
                std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(s));
            else
                std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(u));
        }
        digits = buffer;
    }
    // Width never truncates: a result at least as long as width is returned whole.
    if (static_cast<int>(digits.size()) >= width)
        return digits;
    const size_t pad = static_cast<size_t>(width) - digits.size();
    if (leftAlign)
        return digits + std::string(pad, ' ');
    // Left alignment wins over zero padding, and %s and %c always pad with spaces. Zeros go after
    // a leading minus, so -5 with %05d gives "-" + "000" + "5" = "-0005".
    if (zeroPad && conversion != 's' && conversion != 'c')
    {
        const size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
        return digits.substr(0, sign) + std::string(pad, '0') + digits.substr(sign);
    }
    return std::string(pad, ' ') + digits;
}

// Any letter not listed here leaves its placeholder as written.
constexpr std::string_view kConversions = "siduxXc";

} // namespace

// Each duplicate id keeps its earlier text and is logged as "id (earlier table, this table)" for
// DuplicateStringIds.
CStringTableRegistration::CStringTableRegistration(const char* tableName, std::span<const StringEntry> entries)
{
    auto& state = Tables();
    std::lock_guard lock(state.mutex);
    for (const auto& entry : entries)
    {
        const auto [it, inserted] = state.texts.emplace(entry.id, std::make_pair(entry.text, tableName));
        if (!inserted)
            state.duplicates.push_back(std::to_string(entry.id) + " (" + it->second.second + ", " + tableName + ")");
    }
}

std::string LoadString(unsigned id)
{
    auto& state = Tables();
    std::lock_guard lock(state.mutex);
    const auto it = state.texts.find(id);
    // An unknown id gives an empty string; HasString tells an absent id apart from an empty text.
    return it == state.texts.end() ? std::string() : it->second.first;
}

bool HasString(unsigned id)
{
    auto& state = Tables();
    std::lock_guard lock(state.mutex);
    return state.texts.count(id) != 0;
}

std::vector<std::string> DuplicateStringIds()
{
    auto& state = Tables();
    std::lock_guard lock(state.mutex);
    return state.duplicates;
}

// Literal characters are copied one by one, and each '%' starts a spec of flags, width, length
// letters and conversion. Arguments are consumed strictly in order, one per filled placeholder.
std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%')
        {
            out += format[i];
            continue;
        }
        size_t j = i + 1;
        bool leftAlign = false, zeroPad = false;
        for (; j < format.size() && (format[j] == '-' || format[j] == '0'); ++j)
            (format[j] == '-' ? leftAlign : zeroPad) = true;
        int width = 0;
        // Width growth stops at 1000 to bound padding. For "%12345d", the width stops at 1234 and
        // '5' is met as the conversion, so the whole spec is copied out as text.
        for (; j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 1000; ++j)
            width = width * 10 + (format[j] - '0');
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h'))
            ++j;
        // '%%' counts only with nothing between the two signs; in "%5%", "%5" is copied and the
        // second '%' starts a new placeholder.
        if (j < format.size() && format[j] == '%' && j == i + 1)
        {
            out += '%';
            i = j;
            continue;
        }
        const bool known = j < format.size() && kConversions.find(format[j]) != kConversions.npos;
        // An unknown letter is not copied with the spec, so the loop reads it next, as a literal
        // or a new '%'. A known conversion without an argument is copied whole, so "%d" with no
        // args stays "%d".
        if (!known || next >= args.size())
        {
            // Unknown conversions and placeholders without an argument stay as written.
            out += format.substr(i, (known ? j + 1 : j) - i);
            i = (known ? j + 1 : j) - 1;
            continue;
        }
        out += FormatNumber(args[next++], format[j], leftAlign, zeroPad, width);
        i = j;
    }
    return out;
}

} // namespace orv

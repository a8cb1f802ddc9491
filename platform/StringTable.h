// The program's string table: numbered texts contributed by each subsystem
// (one registration per table file) and looked up by number, plus printf-style
// formatting of those texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace orv
{

struct StringEntry
{
    unsigned id;
    const char* text;
};

// Registers a table for the whole run. Define one at namespace scope in a .cpp
// that the subsystem always links (one that uses the messages), e.g.
//   const orv::CStringTableRegistration kScanStrings{"scan", kEntries};
class CStringTableRegistration
{
public:
    CStringTableRegistration(const char* tableName, std::span<const StringEntry> entries);
    CStringTableRegistration(const CStringTableRegistration&) = delete;
    CStringTableRegistration& operator=(const CStringTableRegistration&) = delete;
};

// The text of a number, or empty when no table has it.
[[nodiscard]] std::string LoadString(unsigned id);
[[nodiscard]] bool HasString(unsigned id);

// Numbers registered more than once, each as "id (table, table)"; for tests.
[[nodiscard]] std::vector<std::string> DuplicateStringIds();

// One argument of FormatText: text or a number.
using FormatArg = std::variant<std::string_view, int64_t, uint64_t>;

// Fills %s, %i, %d, %u, %x, %X, %c and %% (with optional flags "-0", a width
// and an 'l'/'h' length, which are accepted) from args in order. A placeholder
// without an argument stays as written; text arguments of %i print as given.
[[nodiscard]] std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args> [[nodiscard]] std::string FormatText(std::string_view format, const Args&... args)
{
    [[maybe_unused]] auto convert = []<class A>(const A& a) -> FormatArg {
        if constexpr (std::is_convertible_v<const A&, std::string_view>)
            return std::string_view(a);
        else if constexpr (std::is_signed_v<A>)
            return static_cast<int64_t>(a);
        else
            return static_cast<uint64_t>(a);
    };
    const FormatArg converted[sizeof...(Args) + 1] = {convert(args)..., FormatArg{}};
    return FormatTextArgs(format, std::span<const FormatArg>(converted, sizeof...(Args)));
}

// LoadString(id) formatted with args.
template <class... Args> [[nodiscard]] std::string FormatMessageId(unsigned id, const Args&... args)
{
    return FormatText(LoadString(id), args...);
}

} // namespace orv

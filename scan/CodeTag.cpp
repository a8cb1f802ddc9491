// Tag lines: the comment lines that record a review verdict in a source file.
#include "scan/CodeTag.h"

#include "scan/ByteMask.h"
#include "scan/TagChecksum.h"

#include <algorithm>
#include <array>
#include <bit>

namespace orv
{
namespace
{

constexpr std::array<const char*, 3> kKindNames = {"Block", "Line", "End"};
constexpr std::array<const char*, kTagTypeCount> kTypeNames = {"NoIssues", "Checked", "Tested", "RequiresReview"};
// The name every tag line carries after its start comment, followed by a colon; parsing and
// formatting both use it, and the fast search matches on its last letter.
constexpr std::string_view kProduct = "Orvane";

// ASCII-only folding: bytes 128-255 compare as themselves whatever the locale.
constexpr char Fold(char c)
{
    // Only A to Z are lowered, so the name comparisons below do not depend on the locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because the three-iterator std::equal reads as many bytes of b
    // as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

std::size_t FindNoCase(std::string_view text, std::string_view what)
{
    const auto it = std::search(text.begin(), text.end(), what.begin(), what.end(),
                                [](char x, char y) { return Fold(x) == Fold(y); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

// Returns the position of `field` in `names`, which is the matching constant's value, or -1 when
// no name matches in any case.
template <std::size_t N> int IndexOfName(const std::array<const char*, N>& names, std::string_view field)
{
    for (std::size_t i = 0; i < N; ++i)
        if (EqualNoCase(field, names[i]))
            return static_cast<int>(i);
    return -1;
}

// Reads the tag line left to right; every step either consumes what it expects or fails.
class CTagLineReader
{
public:
    explicit CTagLineReader(std::string_view line) : m_rest(line) {}

    void SkipSpace()
    {
        // When only blanks remain, find gives npos and the whole rest is dropped.
        const auto n = m_rest.find_first_not_of(" \t\r\n");
        m_rest.remove_prefix(n == std::string_view::npos ? m_rest.size() : n);
    }

    [[nodiscard]] bool Expect(std::string_view literal)
    {
        // A failed match leaves the rest untouched. An empty literal always matches and consumes
        // nothing, which is how an empty start or end comment passes.
        if (m_rest.size() < literal.size() || !EqualNoCase(m_rest.substr(0, literal.size()), literal))
            return false;
        m_rest.remove_prefix(literal.size());
        return true;
    }

    // The text up to the next ":", which must be there and is consumed.
    [[nodiscard]] std::optional<std::string_view> Field()
    {
        // Without a colon nothing is consumed. "::" yields an empty field, which Parse may accept
        // as a user name.
        const auto colon = m_rest.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        const auto field = m_rest.substr(0, colon);
        m_rest.remove_prefix(colon + 1);
        return field;
    }

    std::string_view Rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

// Each byte listed in `breaking` becomes a blank: with ":\r\n", the user name "a:b" is written as
// "a b", so a later Parse sees one field.
std::string Flattened(std::string_view text, std::string_view breaking)
{
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [&](char c) { return breaking.find(c) != std::string_view::npos; }, ' ');
    return out;
}

template <class Bytes> std::size_t FindTagMarkIn(std::string_view text, std::size_t from)
{
    // A colon right after the name's last letter is rare even in code full of
    // "::", so that pair is looked for 64 bytes at a time, then the whole name.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto last = static_cast<unsigned char>(Fold(kProduct.back()));
    const auto lastUpper = static_cast<unsigned char>(last - 'a' + 'A');
    const auto isMark = [&](std::size_t colon) {
        return EqualNoCase(text.substr(colon - kProduct.size(), kProduct.size()), kProduct);
    };
    // The colon can be no earlier than the name's length past `from`, so `bytes + at - 1` stays
    // inside the text. If the name cannot fit, both loops are skipped and npos comes back.
    std::size_t at = from + kProduct.size(); // where the colon can be first
    for (; at + kByteMaskBlock <= text.size(); at += kByteMaskBlock)
    {
        const unsigned char* before = bytes + at - 1;
        for (std::uint64_t pairs =
                 Bytes::Equal(bytes + at, ':') & (Bytes::Equal(before, last) | Bytes::Equal(before, lastUpper));
             pairs != 0; pairs &= pairs - 1)
        {
            // Clearing the lowest bit each pass tries candidates in ascending order, so the first
            // one confirmed is the earliest mark in the block.
            const std::size_t colon = at + static_cast<std::size_t>(std::countr_zero(pairs));
            if (isMark(colon))
                return colon - kProduct.size();
        }
    }
    // Bytes left over after the last full block are checked one at a time from where the block
    // loop stopped.
    for (; at < text.size(); ++at)
        if (text[at] == ':' && isMark(at))
            return at - kProduct.size();
    return std::string_view::npos;
}

using FindTagMarkFunction = std::size_t (*)(std::string_view, std::size_t);

[[gnu::flatten]] std::size_t FindTagMarkPortable(std::string_view text, std::size_t from)
{
    return FindTagMarkIn<SBytesPortable>(text, from);
}

ORV_BYTES_AVX2 std::size_t FindTagMarkAvx2(std::string_view text, std::size_t from)
{
    return FindTagMarkIn<SBytesAvx2>(text, from);
}

ORV_BYTES_AVX512 std::size_t FindTagMarkAvx512(std::string_view text, std::size_t from)
{
    return FindTagMarkIn<SBytesAvx512>(text, from);
}

} // namespace

std::size_t FindTagMark(std::string_view text, std::size_t from)
{
    // The variant is picked on the first call only; the static is initialised once even when
    // threads race.
    static const FindTagMarkFunction find =
        PickByteIsa<FindTagMarkFunction>(FindTagMarkPortable, FindTagMarkAvx2, FindTagMarkAvx512);
    return find(text, from);
}

const char* TagKindName(int kind)
{
    // Out-of-range values give an empty name rather than an index past the array.
    return kind >= 0 && kind < static_cast<int>(kKindNames.size()) ? kKindNames[kind] : "";
}

const char* TagTypeName(int type)
{
    return type >= 0 && type < kTagTypeCount ? kTypeNames[type] : "";
}

std::optional<CCodeTag> CCodeTag::Parse(std::string_view line, std::string_view startComment,
                                        std::string_view endComment)
{
    CTagLineReader reader(line);
    reader.SkipSpace();
    if (!reader.Expect(startComment))
        return std::nullopt;
    reader.SkipSpace();
    // No blank is allowed between the name and its colon.
    if (!reader.Expect(kProduct) || !reader.Expect(":"))
        return std::nullopt;

    CCodeTag tag;
    const auto kind = reader.Field();
    if (!kind || (tag.kind = IndexOfName(kKindNames, *kind)) < 0)
        return std::nullopt;
    // An End line has no further fields; whatever follows the end comment is ignored.
    if (tag.kind == tagkindEnd)
        return reader.Expect(endComment) ? std::optional(tag) : std::nullopt;

    const auto type = reader.Field();
    if (!type || (tag.type = IndexOfName(kTypeNames, *type)) < 0)
        return std::nullopt;
    const auto user = reader.Field();
    // Each field is read only when the previous one was found. Any missing field or undecodable
    // checksum leaves `checksum` empty, so `*user` is only reached when all four were present.
    const auto checksumText = user ? reader.Field() : std::nullopt;
    const auto checksum = checksumText ? DecodeTagChecksum(*checksumText) : std::nullopt;
    if (!checksum)
        return std::nullopt;
    tag.userName = *user;
    tag.checksum = *checksum;

    const auto rest = reader.Rest();
    // The comment keeps its leading blanks and any colons. It stops at the first end comment in
    // any case, or runs to the end when there is none.
    tag.comment = rest.substr(0, endComment.empty() ? rest.size() : FindNoCase(rest, endComment));
    return tag;
}

std::string CCodeTag::Format(std::string_view startComment, std::string_view endComment) const
{
    std::string line(startComment);
    // The blank after the start comment is skipped again by Parse.
    line += ' ';
    line += kProduct;
    line += ':';
    line += TagKindName(kind);
    line += ':';
    if (kind != tagkindEnd)
    {
        line += TagTypeName(type);
        line += ':';
        line += Flattened(userName, ":\r\n");
        line += ':';
        line += EncodeTagChecksum(checksum);
        line += ':';
        line += Flattened(comment, "\r\n");
    }
    line += endComment;
    // CR LF ends the line whatever line breaks the file uses.
    line += "\r\n";
    return line;
}

} // namespace orv

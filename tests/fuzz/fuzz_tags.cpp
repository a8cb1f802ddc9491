// Fuzz target for the tag pass: hostile tag lines must parse or be ordinary
// text, never crash; parsed tags format back to themselves; tags written by
// Tag Code are intact when the text is scanned again.
#include "scan/CodeTag.h"
#include "scan/LineIndex.h"
#include "scan/TagChecksum.h"
#include "scan/TagPass.h"
#include "scan/TagStructure.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Comment markers for each language, as start and end pairs; the input's first byte picks one, and
// the set includes pairs with an empty start, an empty end or both empty.
constexpr orv::CCommentSyntax kSyntaxes[] = {
    {"//", ""}, {"/*", "*/"}, {"{", "}"}, {"", "--->"}, {"'", "'"}, {"", ""}, {"REM", ""}, {"<!--", "-->"},
};

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Parses the line as a tag and, when it parses, formats it and parses it again. Before reparsing
// it drops the last two characters of the formatted text, the line break Format appends. The two
// tags must compare equal.
void CheckRoundTrip(std::string_view line, const orv::CCommentSyntax& syntax)
{
    const auto tag = orv::CCodeTag::Parse(line, syntax.startComment, syntax.endComment);
    if (!tag)
        return;
    const auto formatted = tag->Format(syntax.startComment, syntax.endComment);
    const auto again =
        orv::CCodeTag::Parse(formatted.substr(0, formatted.size() - 2), syntax.startComment, syntax.endComment);
    Require(again && *again == *tag);
}

// Tag Code over a selection taken from the input, then a scan of the edited text.
void CheckTagCode(std::vector<std::string> lines, const orv::CCommentSyntax& syntax, const std::uint8_t* data,
                  std::size_t size)
{
    // At least three bytes are needed because data[1] and data[2] choose the selection.
    if (lines.empty() || size < 3)
        return;
    if (lines.back().find_first_of("\r\n") == std::string::npos)
        lines.back() += "\r\n"; // the editor saves every line with a break
    const auto count = static_cast<std::int32_t>(lines.size());
    const orv::CLineSelection selection{data[1] % count, 1, data[2] % count, 1};
    const auto range = orv::DecideTagRange(lines, selection, orv::tagcmdTagCode, syntax);
    if (range.outcome == orv::tagrangeNothing || range.outcome == orv::tagrangeUnended)
        return;
    const orv::CCodeTag fields{orv::tagkindNone, orv::tagtypeChecked, "fuzz", 0, "note"};
    const auto edit = orv::BuildTagEdit(lines, range, fields, syntax);
    orv::ApplyLineEdit(lines, edit.steps);
    std::string text;
    for (const auto& line : lines)
        text += line;
    // The byte offset of the first tagged line in the edited text, summed from the lengths of the
    // edited lines before it.
    std::size_t tagLine = 0;
    for (std::int32_t i = 0; i < range.first; ++i)
        tagLine += lines[i].size();
    Require(
        std::string_view(text).substr(tagLine).starts_with(edit.tag.Format(syntax.startComment, syntax.endComment)));
    const auto outcome = orv::RunTagPass(text, orv::CLineIndex(text), syntax.startComment, syntax.endComment);
    bool intact = false;
    // The tag survives if the tag pass reports a tagged region starting exactly at that offset.
    for (const auto& region : outcome.tagged.Regions())
        intact = intact || region.start == tagLine;
    Require(intact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // With data[0] = 10, the index is 10 % 8 = 2, which selects the brace markers.
    const auto& syntax = kSyntaxes[data[0] % std::size(kSyntaxes)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const orv::CLineIndex index(text);
    const auto outcome = orv::RunTagPass(text, index, syntax.startComment, syntax.endComment);
    // Whatever the text, results run forward and tagged regions are non-empty and inside the text.
    for (const auto& result : outcome.results)
        Require(result.start.line >= 0 && result.end >= result.start);
    for (const auto& region : outcome.tagged.Regions())
        Require(region.start < region.end && region.end <= text.size());

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < index.LineCount(); ++i)
    {
        const auto start = index.LineStart(i);
        lines.emplace_back(text.substr(start, index.LineEnd(i) - start));
        CheckRoundTrip(orv::LineWithoutTerminator(text, start), syntax);
    }
    // Only a first 8 bytes that decode as a checksum are checked; encoding that value must decode
    // back to it.
    if (text.size() >= 8)
    {
        if (const auto value = orv::DecodeTagChecksum(text.substr(0, 8)))
            Require(orv::DecodeTagChecksum(orv::EncodeTagChecksum(*value)) == value);
    }
    CheckTagCode(std::move(lines), syntax, data, size);
    return 0;
}

// CToken: stored form, copy, equality, compilation and display texts.
#include "documents/Token.h"

#include "documents/ObjectStream.h"
#include "documents/TokenStrings.h"
#include "expressions/ExpandedText.h"
#include "expressions/GrepParser.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "platform/TextDecoding.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <strings.h>

namespace orv
{
namespace
{

// Gives CToken its stored layout, the copying and comparison of its seven stored fields, the
// compiling of its two expressions into grep trees, and the texts that display alert levels, scan
// types and flags. Serialize and CopyFrom handle only the stored fields, while Prepare builds the
// run-time trees from them. The token page checks use the same parser through ParseError, so a
// page refuses the same expressions that Prepare would reject.
constexpr uint16_t kSchema = 3;
// Objects of a schema below these levels lack the field: schema 1 has neither flags nor exclude
// expression, and schema 2 has flags but no exclude expression.
constexpr uint16_t kFlagsSchema = 2;
constexpr uint16_t kExcludeSchema = 3;
constexpr const char* kSeparator = "; ";

// Indexed by alert level, so the order must match AlertLevelConstants.
constexpr const char* kAlertLevelTexts[alertCount] = {"Critical", "Warning", "Informational", "Ignore"};

struct SBitText
{
    uint32_t bit;
    const char* text;
};
constexpr SBitText kScanTypeTexts[] = {{scantypeStrict, "Strict"}, {scantypeSmart, "Smart"}, {scantypeFast, "Fast"}};
constexpr SBitText kFlagTexts[] = {
    {tokflagCaseSensitive, "Case Sensitive"},
    {tokflagWholeWord, "Whole Word"},
    {tokflagPreventObstruction, "Prevent Obstruction"},
};

// Joins the texts of the set bits in table order, not bit order, with "; " between them, and drops
// bits the table lacks; for example, bits 5 with kFlagTexts give "Case Sensitive; Prevent
// Obstruction".
std::string JoinBits(uint32_t bits, std::span<const SBitText> table)
{
    std::string text;
    for (const auto& entry : table)
        if (bits & entry.bit)
        {
            if (!text.empty())
                text += kSeparator;
            text += entry.text;
        }
    return text;
}

// Parses for its error only; empty when the expression is valid.
std::optional<CGrepParser::Error> ParseError(std::string_view expression)
{
    try
    {
        (void)CGrepParser().Parse(expression, GrepWholeWord::off);
        return std::nullopt;
    }
    catch (CGrepParser::Error error)
    {
        return error;
    }
}

// An expression as a message quotes it: a long one is cut at a character
// boundary, so that a corrupt or hostile TokenSet cannot flood the screen or
// the log with megabytes of it.
std::string QuotedExpression(const std::string& expression)
{
    constexpr std::size_t kQuoted = 200;
    if (expression.size() <= kQuoted)
        return expression;
    std::size_t cut = kQuoted;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut lands on the first byte of a
    // character, and the character that starts at cut is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(expression[cut]) & 0xC0) == 0x80)
        --cut;
    // The count in brackets is the full byte length: a 5000-byte expression shows at most its
    // first 200 bytes, the elision mark and "(5000 bytes)".
    return expression.substr(0, cut) + std::string(kElision) + " (" + std::to_string(expression.size()) + " bytes)";
}

} // namespace

const CPersistentClass CToken::Class{"CToken", kSchema, 1, true, &CreatePersistent<CToken>};
namespace
{
const CPersistentClass::Registration kRegistration{CToken::Class};
}

void CToken::Serialize(CObjectStream& stream)
{
    // Storing always writes all seven fields in the newest layout. Reading takes only the fields
    // the object's schema had, in the same order, so the exchanges must keep this sequence.
    const bool all = stream.IsStoring();
    stream.Exchange(m_name);
    stream.Exchange(m_expression);
    stream.Exchange(m_alertLevel);
    stream.Exchange(m_scanTypes);
    stream.Exchange(m_comment);
    if (all || stream.ObjectSchema() >= kFlagsSchema)
        stream.Exchange(m_flags);
    if (all || stream.ObjectSchema() >= kExcludeSchema)
        stream.Exchange(m_excludeExpression);
}

void CToken::CopyFrom(const CToken& other)
{
    m_name = other.m_name;
    m_expression = other.m_expression;
    m_alertLevel = other.m_alertLevel;
    m_scanTypes = other.m_scanTypes;
    m_comment = other.m_comment;
    m_flags = other.m_flags;
    m_excludeExpression = other.m_excludeExpression;
}

std::shared_ptr<CToken> CToken::Clone() const
{
    auto copy = std::make_shared<CToken>();
    copy->CopyFrom(*this);
    return copy;
}

bool CToken::IsEqual(const CToken* other) const
{
    return other && m_name == other->m_name && m_expression == other->m_expression &&
           m_excludeExpression == other->m_excludeExpression && m_alertLevel == other->m_alertLevel &&
           m_scanTypes == other->m_scanTypes && m_flags == other->m_flags && m_comment == other->m_comment;
}

// -1 marks a token that no criteria object holds; any other value reads as true unless it is 0.
std::optional<bool> CToken::IsApplicableToAllFileTypes() const
{
    if (m_applicableToAll == -1)
        return std::nullopt;
    return m_applicableToAll != 0;
}

std::string CToken::NotInCriteriaText()
{
    return TokenText(idsTokenNotInCriteria);
}

bool CToken::Prepare()
{
    // Both trees are cleared first, so a failed compile never leaves trees from earlier
    // expressions behind.
    m_searchTree.reset();
    m_excludeTree.reset();
    try
    {
        m_searchTree = CGrepParser().Parse(m_expression, WholeWord() ? GrepWholeWord::on : GrepWholeWord::off);
    }
    catch (CGrepParser::Error error)
    {
        Prompt(FormatTokenText(idsTokenSetInvalidSearch, m_sourceTokenSet, QuotedExpression(m_expression),
                               CGrepParser::ErrorText(error)),
               MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (m_excludeExpression.empty())
        return true;
    try
    {
        m_excludeTree = CGrepParser().Parse(m_excludeExpression, GrepWholeWord::off);
    }
    catch (CGrepParser::Error error)
    {
        // When the exclude expression fails, the token keeps no search tree either, so it counts
        // as not compiled at all.
        m_searchTree.reset();
        Prompt(FormatTokenText(idsTokenSetInvalidExclude, m_sourceTokenSet, QuotedExpression(m_excludeExpression),
                               CGrepParser::ErrorText(error)),
               MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

std::string CToken::ExpandedExpression() const
{
    return ExpandedExpressionText(m_expression);
}

std::string CToken::ExpandedExcludeExpression() const
{
    return ExpandedExpressionText(m_excludeExpression);
}

const char* CToken::AlertLevelText(uint32_t level)
{
    return level < alertCount ? kAlertLevelTexts[level] : "";
}

std::optional<uint32_t> CToken::AlertLevelFromText(std::string_view text)
{
    for (uint32_t level = 0; level < alertCount; ++level)
        if (EqualsNoCase(text, kAlertLevelTexts[level]))
            return level;
    return std::nullopt;
}

std::string CToken::ScanTypesText(uint32_t types)
{
    // Bits outside Strict, Smart and Fast are ignored: 3 gives "Strict; Smart", 7 gives "All" and
    // 8 gives "None".
    const uint32_t known = types & scantypeAll;
    if (known == 0)
        return "None";
    if (known == scantypeAll)
        return "All";
    return JoinBits(known, kScanTypeTexts);
}

const char* CToken::ScanTypeText(uint32_t bit)
{
    for (const auto& entry : kScanTypeTexts)
        if (entry.bit == bit)
            return entry.text;
    return "";
}

std::string CToken::FlagsText(uint32_t flags)
{
    return JoinBits(flags, kFlagTexts);
}

// Runs the checks in the page's order and stops at the first failure. An empty exclude expression
// is allowed and skips its check.
STokenPageCheck CheckTokenPage(std::string_view expression, std::string_view excludeExpression)
{
    if (expression.empty())
        return {tokfieldSearchExpression, TokenText(idsTokenNoSearchExpression)};
    if (const auto error = ParseError(expression))
        return {tokfieldSearchExpression, FormatTokenText(idsTokenBadSearchExpression, CGrepParser::ErrorText(*error))};
    if (!excludeExpression.empty())
        if (const auto error = ParseError(excludeExpression))
            return {tokfieldExcludeExpression,
                    FormatTokenText(idsTokenBadExcludeExpression, CGrepParser::ErrorText(*error))};
    return {};
}

TokenPageField ConfirmTokenPage(std::string_view expression, std::string_view excludeExpression)
{
    const STokenPageCheck check = CheckTokenPage(expression, excludeExpression);
    if (check.field != tokfieldNone)
        Prompt(check.message, MB_OK | MB_ICONEXCLAMATION);
    return check.field;
}

} // namespace orv

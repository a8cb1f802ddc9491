// CToken: stored schemas, equality, display texts, compilation and the token page checks.
#include "documents/Token.h"
#include "documents/ObjectStream.h"
#include "expressions/ExpandedText.h"
#include "expressions/GrepParser.h"
#include "filetypes/FileType.h"
#include "tests/documents/StreamBytes.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

using test::StreamBytes;

// Returns the parser's own error text for an expression that fails to parse, or "(parsed)" if it
// parses, so the expected messages below are built from the same text the code under test reports.
std::string ParserError(std::string_view expression)
{
    // The parsed tree is thrown away; only whether Parse throws matters here.
    try
    {
        (void)CGrepParser().Parse(expression, GrepWholeWord::off);
    }
    catch (CGrepParser::Error error)
    {
        return CGrepParser::ErrorText(error);
    }
    return "(parsed)";
}

// Reads one CToken object from raw bytes and expects every byte to be used, so a reader that skips
// a field or reads one too many fails here.
std::shared_ptr<CToken> Load(const std::string& bytes)
{
    CMemorySource source(bytes);
    CObjectStream stream(source);
    auto token = stream.ReadObjectOf<CToken>();
    EXPECT_EQ(stream.BytesLeft(), 0u);
    return token;
}

// Writes the token through an object stream and returns the bytes the sink received; the stream is
// flushed before the bytes are taken.
std::string Store(CToken& token)
{
    CMemorySink sink;
    CObjectStream stream(sink);
    stream.WriteObject(&token);
    stream.Flush();
    return sink.Take();
}

// The five fields every schema has.
StreamBytes BaseFields()
{
    StreamBytes bytes;
    // Stream order is name, expression, alert level, scan types as a bit mask, comment;
    // Strict|Fast is the 5 the schema test reads back.
    bytes.Str("Year").Str("19^d^d").Dword(alertWarning).Dword(scantypeStrict | scantypeFast).Str("two digits");
    return bytes;
}

TEST(Token, ReadsEachStoredSchemaAndWritesSchema3)
{
    // Schema 1 ends after the base fields, schema 2 adds a flags dword, schema 3 adds flags and an
    // exclude expression; fields an older schema lacks must read as 0 and "".
    const struct
    {
        uint16_t schema;
        std::string tail;
        uint32_t flags;
        std::string exclude;
    } cases[] = {
        {1, "", 0, ""},
        {2, StreamBytes().Dword(6), 6, ""},
        {3, StreamBytes().Dword(1).Str("1900"), 1, "1900"},
    };
    for (const auto& c : cases)
    {
        // Each case is a class header with that schema number, the shared base bytes, then that
        // schema's tail.
        const auto token = Load(StreamBytes().NewClass("CToken", c.schema).Raw(BaseFields()).Raw(c.tail));
        EXPECT_EQ(token->Name(), "Year");
        EXPECT_EQ(token->Expression(), "19^d^d");
        EXPECT_EQ(token->AlertLevel(), alertWarning);
        EXPECT_EQ(token->ScanTypes(), 5u);
        EXPECT_EQ(token->Comment(), "two digits");
        EXPECT_EQ(token->Flags(), c.flags) << c.schema;
        EXPECT_EQ(token->ExcludeExpression(), c.exclude) << c.schema;

        // Whatever schema was read, Store writes schema 3 with both trailing fields; for schema 1
        // that means Dword(0) followed by an empty string.
        const std::string expected =
            StreamBytes().NewClass("CToken", 3).Raw(BaseFields()).Dword(c.flags).Str(c.exclude);
        EXPECT_EQ(Store(*token), expected) << c.schema;
    }
}

TEST(Token, NewTokenDefaultsAndCopy)
{
    CToken token;
    EXPECT_EQ(token.AlertLevel(), alertCritical);
    EXPECT_EQ(token.ScanTypes(), scantypeAll);
    EXPECT_EQ(token.Flags(), 0u);
    // -1 is the unset state, which makes IsApplicableToAllFileTypes return nullopt.
    EXPECT_EQ(token.ApplicableToAllState(), -1);

    token.SetName("n");
    token.SetExpression("e");
    token.SetExcludeExpression("x");
    token.SetComment("c");
    token.SetFlags(tokflagWholeWord);
    token.SetSourceTokenSet("/a.otk");
    token.SetApplicableToAllState(1);
    // The copy must equal the original in every stored field, while the source set and the
    // applicable-to-all state go back to their defaults.
    const auto copy = token.Clone();
    EXPECT_TRUE(copy->IsEqual(&token));
    EXPECT_EQ(copy->SourceTokenSet(), "") << "run-time fields are not copied";
    EXPECT_EQ(copy->ApplicableToAllState(), -1);
}

TEST(Token, EqualityComparesEveryStoredFieldCaseSensitively)
{
    CToken base;
    base.SetName("n");
    base.SetExpression("e");
    base.SetComment("Comment");
    // Each lambda changes one stored field; the name and comment changes differ only in letter
    // case, so passing requires case-sensitive comparison.
    const std::function<void(CToken&)> changes[] = {
        [](CToken& t) { t.SetName("N"); },
        [](CToken& t) { t.SetExpression("E"); },
        [](CToken& t) { t.SetExcludeExpression("x"); },
        [](CToken& t) { t.SetComment("comment"); },
        [](CToken& t) { t.SetAlertLevel(alertIgnore); },
        [](CToken& t) { t.SetScanTypes(scantypeSmart); },
        [](CToken& t) { t.SetFlags(tokflagCaseSensitive); },
    };
    for (size_t i = 0; i < std::size(changes); ++i)
    {
        // A fresh clone for each change keeps exactly one field different from base.
        auto other = base.Clone();
        EXPECT_TRUE(other->IsEqual(&base));
        changes[i](*other);
        EXPECT_FALSE(other->IsEqual(&base)) << i;
    }
    EXPECT_FALSE(base.IsEqual(nullptr));
}

TEST(Token, DisplayTexts)
{
    // One number is read three ways: as scan type bits (1 Strict, 2 Smart, 4 Fast, 0 None, 7 All),
    // as flag bits (1 Case Sensitive, 2 Whole Word, 4 Prevent Obstruction, joined by "; ", empty
    // for 0) and as an alert level.
    const struct
    {
        uint32_t value;
        const char* scanTypes;
        const char* flags;
        const char* level;
    } cases[] = {
        {0, "None", "", "Critical"},
        {1, "Strict", "Case Sensitive", "Warning"},
        {3, "Strict; Smart", "Case Sensitive; Whole Word", ""},
        {4, "Fast", "Prevent Obstruction", ""},
        {5, "Strict; Fast", "Case Sensitive; Prevent Obstruction", ""},
        {6, "Smart; Fast", "Whole Word; Prevent Obstruction", ""},
        {7, "All", "Case Sensitive; Whole Word; Prevent Obstruction", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CToken::ScanTypesText(c.value), c.scanTypes) << c.value;
        EXPECT_EQ(CToken::FlagsText(c.value), c.flags) << c.value;
        // Level texts are compared only for 0 and 1; the named levels are checked after the loop.
        if (c.value < 2)
        {
            EXPECT_STREQ(CToken::AlertLevelText(c.value), c.level);
        }
    }
    EXPECT_STREQ(CToken::AlertLevelText(alertInformation), "Informational");
    EXPECT_STREQ(CToken::AlertLevelText(alertIgnore), "Ignore");
    // alertCount is not a level and yields an empty text.
    EXPECT_STREQ(CToken::AlertLevelText(alertCount), "");
    // The full name matches regardless of case, while a shortened name is rejected with nullopt.
    EXPECT_EQ(CToken::AlertLevelFromText("informational"), alertInformation);
    EXPECT_EQ(CToken::AlertLevelFromText("Info"), std::nullopt);

    CToken token;
    // An empty expression expands to empty text, not to an error.
    EXPECT_EQ(token.ExpandedExpression(), "");
    token.SetExpression("{");
    EXPECT_EQ(token.ExpandedExpression(), "Error: " + ParserError("{"));
    token.SetExcludeExpression("19");
    // "19" parses, so the text must not start with "Error: "; rfind from position 0 is a
    // starts-with test.
    EXPECT_EQ(token.ExpandedExcludeExpression().rfind("Error: ", 0), std::string::npos);
}

TEST(Token, ApplicableToAllFileTypesOnlyInsideSearchCriteria)
{
    CToken token;
    EXPECT_EQ(token.IsApplicableToAllFileTypes(), std::nullopt);
    EXPECT_EQ(CToken::NotInCriteriaText(),
              "This property is only applicable for tokens maintained by the search criteria object.");
    token.SetApplicableToAllState(0);
    EXPECT_EQ(token.IsApplicableToAllFileTypes(), false);
    token.SetApplicableToAllState(1);
    EXPECT_EQ(token.IsApplicableToAllFileTypes(), true);
}

TEST(Token, PrepareCompilesOrNamesTheBrokenExpression)
{
    CToken token;
    token.SetSourceTokenSet("/ts/a.otk");
    token.SetExpression("19^d^d");
    {
        // A prompt with no scripted answers records any question asked; none is expected while
        // both expressions parse.
        CScriptedPrompt prompt;
        EXPECT_TRUE(token.Prepare());
        EXPECT_NE(token.SearchTree(), nullptr);
        EXPECT_EQ(token.ExcludeTree(), nullptr) << "an empty exclude expression is not parsed";
        EXPECT_TRUE(prompt.Questions().empty());
    }
    // The search expression still parses, but the broken exclude makes Prepare fail with one
    // message naming the set file, the quoted expression and the parser's text.
    token.SetExcludeExpression("[1|");
    {
        CScriptedPrompt prompt{IDOK};
        EXPECT_FALSE(token.Prepare());
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].text, "The TokenSet file '/ts/a.otk' contains an invalid exclude expression - "
                                              "'[1|'.  " +
                                                  ParserError("[1|"));
    }
    token.SetExpression("}");
    {
        CScriptedPrompt prompt{IDOK};
        EXPECT_FALSE(token.Prepare());
        // A search expression that fails to parse leaves no search tree.
        EXPECT_EQ(token.SearchTree(), nullptr);
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].text, "The TokenSet file '/ts/a.otk' contains an invalid search expression - "
                                              "'}'.  " +
                                                  ParserError("}"));
    }
    // A huge expression is quoted in part, cut before a character, never inside one.
    const std::string huge = "}" + std::string(198, 'a') + "\xC3\xA9" + std::string(10'000'000, 'b');
    // huge has 1 + 198 + 2 + 10,000,000 = 10,000,201 bytes; the quote keeps its first 199 bytes
    // and stops before the two-byte sequence at offsets 199 and 200, then appends the marker bytes
    // and the full size.
    token.SetExpression(huge);
    {
        CScriptedPrompt prompt{IDOK};
        EXPECT_FALSE(token.Prepare());
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].text,
                  "The TokenSet file '/ts/a.otk' contains an invalid search expression - '" + huge.substr(0, 199) +
                      "\xE2\x80\xA6 (10000201 bytes)'.  " + ParserError(huge));
    }
}

TEST(Token, WholeWordAppliesToTheSearchExpressionOnly)
{
    // Both expressions are the same text, so any difference between the trees comes from the
    // whole-word flag alone.
    CToken token;
    token.SetExpression("ab");
    token.SetExcludeExpression("ab");
    token.SetFlags(tokflagWholeWord);
    ASSERT_TRUE(token.Prepare());
    std::string search, exclude;
    token.SearchTree()->Describe(search);
    token.ExcludeTree()->Describe(exclude);
    EXPECT_NE(search, exclude);
    // The exclude tree describes exactly like a plain parse of "ab", so whole-word wrapping
    // reaches only the search tree.
    EXPECT_EQ(exclude, ExpandedExpressionText("ab"));
}

TEST(Token, TokenPageChecksInOrder)
{
    // Rows follow the check order: a missing search expression is reported even when the exclude
    // is broken, then a bad search expression, then a bad exclude; the first failure names its
    // field.
    const struct
    {
        const char* expression;
        const char* exclude;
        TokenPageField field;
        std::string message;
    } cases[] = {
        {"", "{", tokfieldSearchExpression, "You must enter a search expression."},
        {"{", "{", tokfieldSearchExpression,
         "You have not entered a valid search expression.  The following error occured: " + ParserError("{")},
        {"19", "]", tokfieldExcludeExpression,
         "You have not entered a valid exclude expression.  The following error occured: " + ParserError("]")},
        {"19", "", tokfieldNone, ""},
    };
    for (const auto& c : cases)
    {
        // CheckTokenPage only computes the result; ConfirmTokenPage shows the same message in one
        // box and returns the same field.
        const STokenPageCheck check = CheckTokenPage(c.expression, c.exclude);
        EXPECT_EQ(check.field, c.field) << c.expression;
        EXPECT_EQ(check.message, c.message) << c.expression;

        CScriptedPrompt prompt;
        // Only failing rows expect a box, which is answered with IDOK.
        if (c.field != tokfieldNone)
            prompt.Answer(IDOK);
        EXPECT_EQ(ConfirmTokenPage(c.expression, c.exclude), c.field);
        ASSERT_EQ(prompt.Questions().size(), c.field == tokfieldNone ? 0u : 1u);
        if (c.field != tokfieldNone)
        {
            EXPECT_EQ(prompt.Questions()[0].text, c.message);
        }
    }
}

} // namespace
} // namespace orv

// Results, their codes, texts and filters, and the search criteria's token lists.
#include "documents/Results.h"
#include "documents/ResultBlock.h"
#include "documents/SearchCriteria.h"
#include "filetypes/FileType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace orv
{
namespace
{

// Builds a token with expression "n", the given alert level, and every scan type unless told
// otherwise.
std::shared_ptr<CToken> MakeToken(const std::string& name, uint32_t level, uint32_t scanTypes = scantypeAll)
{
    auto token = std::make_shared<CToken>();
    token->SetName(name);
    token->SetExpression("n");
    token->SetAlertLevel(level);
    token->SetScanTypes(scanTypes);
    return token;
}

// The order matters: FileTypes()[0] is C/C++ and [1] is Delphi/Pascal in the criteria tests.
std::vector<CFileType> TwoFileTypes()
{
    CFileType c("C/C++");
    c.SetExtensions("c;cpp;h");
    CFileType pas("Delphi/Pascal");
    pas.SetExtensions("pas");
    return {c, pas};
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<CToken>>& tokens)
{
    std::vector<std::string> names;
    for (const auto& t : tokens)
        names.push_back(t->Name());
    return names;
}

TEST(Results, MatchCodesFollowLevelAndTaggedFlag)
{
    struct Case
    {
        uint32_t level;
        bool tagged;
        uint32_t code;
    } const cases[] = {
        {alertCritical, false, rescodeCriticalMatch},
        {alertWarning, false, rescodeWarningMatch},
        {alertInformation, false, rescodeInformationMatch},
        {alertIgnore, false, 0x8000},
        {alertCritical, true, rescodeTaggedCriticalMatch},
        {alertWarning, true, rescodeTaggedWarningMatch},
        {alertInformation, true, rescodeTaggedInformationMatch},
    };
    for (const auto& c : cases)
    {
        // Only the level and the tagged flag choose the code; the positions and line text do not
        // affect it.
        const auto result = CResult::MakeMatch(MakeToken("t", c.level), {1, 2}, {1, 5}, "x = n;", c.tagged);
        EXPECT_EQ(result->Code(), c.code) << c.level << c.tagged;
        EXPECT_EQ(result->AlertLevel(), c.level);
        EXPECT_EQ(result->IsTagged(), c.tagged);
    }
}

TEST(Results, TextsOfTheThreeKinds)
{
    // An error has no position, so its position text is empty and it carries no token.
    const auto error = CResult::MakeError(alertInformation, rescodeUnknownFileType, "Unknown");
    EXPECT_FALSE(error->HasPosition());
    EXPECT_EQ(error->PositionAsString(), "");
    EXPECT_EQ(error->AlertLevelAsString(), "Informational");
    EXPECT_EQ(error->Description(), "Unknown");
    EXPECT_EQ(error->Token(), nullptr);

    const auto message = CResult::MakeMessage(alertCritical, rescodeTagError, "Unended tag block", {0, 4}, {2, 0});
    EXPECT_EQ(message->PositionAsString(), "Line 1, Col 5 to Line 3, Col 1");
    EXPECT_EQ(message->AlertLevelAsString(), "Critical");

    const auto token = MakeToken("year", alertWarning);
    const auto match = CResult::MakeMatch(token, {9, 0}, {9, 2}, "yy = 99;", false);
    EXPECT_EQ(match->Token(), token);
    EXPECT_EQ(match->LineText(), "yy = 99;");
    EXPECT_EQ(match->Description(), "");
    EXPECT_EQ(match->PositionAsString(), "Line 10, Col 1 to Line 10, Col 3");
}

TEST(Results, FiltersPassRecordsWhoseCodeShareABit)
{
    const uint32_t codes[] = {rescodeFileOpenError,      rescodeUnknownFileType,   rescodeTagError,
                              rescodeTagContentChanged,  rescodeRequiresReviewTag, rescodeCriticalMatch,
                              rescodeTaggedWarningMatch, rescodeCheckedTag,        rescodeNoIssuesTag};
    // A record passes when its code shares a bit with the mask. With the review and
    // content-changed bits, exactly those two codes pass.
    auto passing = [&](uint32_t mask) {
        std::vector<uint32_t> passed;
        for (uint32_t code : codes)
            if (CResult::MakeError(alertCritical, code, "")->PassesFilter(mask))
                passed.push_back(code);
        return passed;
    };
    EXPECT_EQ(passing(rescodeRequiresReviewTag | rescodeTagContentChanged),
              (std::vector<uint32_t>{rescodeTagContentChanged, rescodeRequiresReviewTag}));
    // The default filter lets errors, tag problems and critical matches through, and holds back
    // tagged matches and the checked and no-issues tags.
    EXPECT_EQ(passing(rescodeDefaultFilter),
              (std::vector<uint32_t>{rescodeFileOpenError, rescodeUnknownFileType, rescodeTagError,
                                     rescodeTagContentChanged, rescodeRequiresReviewTag, rescodeCriticalMatch}));
    EXPECT_EQ(passing(rescodeAllTags),
              (std::vector<uint32_t>{rescodeRequiresReviewTag, rescodeCheckedTag, rescodeNoIssuesTag}));
}

TEST(Results, ListKeepsOrderOwnerAndFlags)
{
    auto list = CResults::Create(nullptr);
    const auto a = CResult::MakeError(alertCritical, rescodeFileOpenError, "a");
    const auto b = CResult::MakeMessage(alertIgnore, rescodeCheckedTag, "b", {0, 0}, {1, 0});
    const auto c = CResult::MakeError(alertWarning, rescodeTagError, "c");
    list->Add(a);
    list->Add(c);
    // Insert(1, b) places b between a and c. Item(3) is one past the end and throws.
    list->Insert(1, b);
    EXPECT_EQ(list->Items(), (std::vector<CResult*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(list->Item(1), b);
    EXPECT_THROW((void)list->Item(3), std::out_of_range);
    EXPECT_EQ(b->Owner(), list);
    // Two pass the default filter: a and c. b is a checked tag and is left out of both the count
    // and DefaultCounts.
    EXPECT_EQ(list->CountPassing(rescodeDefaultFilter), 2u);
    EXPECT_EQ(list->DefaultCounts(), (std::array<std::size_t, alertCount>{1, 1, 0, 0}));

    list->SetFinished(true);
    list->SetFailed(true);
    list->SetFileTime(42);
    // Clear also resets the finished and failed flags, the file time and the per-level counts.
    list->Clear();
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_FALSE(list->IsFinished());
    EXPECT_FALSE(list->HasFailed());
    EXPECT_EQ(list->FileTime(), 0);
    EXPECT_EQ(list->DefaultCounts(), (std::array<std::size_t, alertCount>{}));
}

TEST(Results, OwnerIsClearedWhenTheListDropsTheResult)
{
    const auto kept = CResult::MakeError(alertCritical, rescodeFileOpenError, "kept");
    auto first = CResults::Create(nullptr);
    first->Add(kept);
    {
        auto second = CResults::Create(nullptr);
        second->Add(kept);
        EXPECT_EQ(kept->Owner(), second);
    }
    // A result's owner is the last list it joined. That link is cleared when the list is
    // destroyed, cleared or reset, while the result itself stays alive.
    EXPECT_EQ(kept->Owner(), nullptr); // the last list it joined is gone
    first->Add(kept);
    first->Clear();
    EXPECT_EQ(kept->Owner(), nullptr);
    first->Add(kept);
    first.reset();
    EXPECT_EQ(kept->Owner(), nullptr);
    EXPECT_EQ(kept->Description(), "kept");
}

TEST(ResultBlock, ResultsKeepTheirTextAndTokenAfterBlockAndListAreGone)
{
    std::weak_ptr<CToken> weakToken;
    std::shared_ptr<CResult> kept;
    {
        auto tokens = std::vector{MakeToken("a", alertWarning), MakeToken("b", 7)};
        weakToken = tokens[1];
        // Room for three records and two tokens. Text and matches live inside the block, yet a
        // result taken out of it keeps both alive.
        auto block = CResultBlock::Create(3, tokens.size());
        auto list = CResults::Create(nullptr);
        const std::string_view text = "yy = 99;";
        // AddText reserves bytes inside the block. The line is copied into that space and shared
        // by both matches.
        char* const line = block->AddText(text.size());
        text.copy(line, text.size());
        list->Insert(0, block, block->AddMatch(0, tokens[0], {0, 0}, {0, 2}, line, false));
        list->Add(CResult::MakeMessage(alertWarning, rescodeTagError, "tag", {0, 0}, {0, 1}));
        list->Insert(2, block, block->AddMatch(1, tokens[1], {0, 5}, {0, 7}, line, true));
        EXPECT_EQ(list->Item(0)->Owner(), list);
        EXPECT_EQ(list->Item(1)->Description(), "tag");
        EXPECT_EQ(block->Count(), 2u);
        kept = list->Item(2);
    }
    // The token and the line text outlive the block and the list for as long as the result is
    // held. Releasing the result frees the token.
    ASSERT_FALSE(weakToken.expired());
    EXPECT_EQ(kept->Token(), weakToken.lock());
    EXPECT_EQ(kept->LineText(), "yy = 99;");
    EXPECT_EQ(kept->AlertLevel(), alertIgnore); // a damaged level counts as Ignore
    EXPECT_EQ(kept->Code(), CResult::MatchCode(alertIgnore, true));
    EXPECT_EQ(kept->Start(), (SResultPosition{0, 5}));
    EXPECT_EQ(kept->Owner(), nullptr);
    kept.reset();
    EXPECT_TRUE(weakToken.expired());
}

// The default counts kept as records come equal a count over the list,
// whichever way the records came in.
TEST(ResultBlock, DefaultCountsFollowRecordsInsertedByStart)
{
    auto tokens =
        std::vector{MakeToken("w", alertWarning), MakeToken("i", alertInformation), MakeToken("x", alertIgnore)};
    auto first = CResultBlock::Create(4, tokens.size());
    auto second = CResultBlock::Create(4, tokens.size());
    for (int line = 0; line < 4; ++line)
    {
        auto& block = line < 2 ? *first : *second;
        for (std::size_t token = 0; token < tokens.size(); ++token)
            if ((line + token) % 2 == 0 || token == 2)
                block.AddMatch(token, tokens[token], {line, 0}, {line, 1}, "", line == 1);
    }
    auto list = CResults::Create(nullptr);
    list->Add(CResult::MakeMessage(alertCritical, rescodeTagError, "tag", {1, 0}, {1, 1}));
    const CResults::SStoredRecords runs[] = {{first, first->Records()}, {second, second->Records()}};
    // InsertByStart merges both blocks' records around the existing message by start position.
    list->InsertByStart(runs);
    ASSERT_EQ(list->Count(), 1 + first->Count() + second->Count());
    std::array<std::size_t, alertCount> counted{};
    for (const auto* result : list->Items())
        if (result->PassesFilter(rescodeDefaultFilter))
            ++counted[result->AlertLevel()];
    // DefaultCounts kept during insertion must equal a fresh count of the passing records per
    // level.
    EXPECT_EQ(list->DefaultCounts(), counted);
    EXPECT_NE(counted[alertWarning], 0u);
    EXPECT_LT(list->CountPassing(rescodeDefaultFilter), list->Count()); // tagged ones left out
}

TEST(ResultBlock, TextsStayWholeAndInPlaceAsTheBlockGrows)
{
    // Short and long texts past several chunk sizes, one longer than any chunk.
    const auto token = MakeToken("a", alertWarning);
    // The sizes cross the 511/512 boundary, include 0, and include 100,000, longer than any chunk.
    const std::vector<std::size_t> sizes{0, 1, 300, 511, 512, 2000, 70'000, 5, 100'000, 64};
    auto block = CResultBlock::Create(sizes.size(), 1);
    std::vector<const CResult*> results;
    for (std::size_t i = 0; i < sizes.size(); ++i)
    {
        char* const text = block->AddText(sizes[i]);
        std::fill_n(text, sizes[i], static_cast<char>('a' + i));
        results.push_back(&block->AddMatch(0, token, {0, 0}, {0, 1}, text, false));
    }
    // The pointers to earlier texts were taken before later AddText calls. Reading correct text
    // through them shows texts are never moved as the block grows.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(results[i]->LineText(), std::string(sizes[i], static_cast<char>('a' + i))) << i;
}

TEST(ResultBlock, RefusesMoreThanItsCapacity)
{
    const auto token = MakeToken("a", alertCritical);
    auto block = CResultBlock::Create(1, 1);
    const auto& first = block->AddMatch(0, token, {0, 0}, {0, 1}, nullptr, false);
    // A null text reads back as an empty line.
    EXPECT_EQ(first.LineText(), "");
    // A block made with capacity 1 throws length_error on the second match.
    EXPECT_THROW((void)block->AddMatch(0, token, {0, 1}, {0, 2}, nullptr, false), std::length_error);
}

TEST(SearchCriteria, KeepsIgnoreTokensLastPerFileType)
{
    CSearchCriteria criteria(scantypeSmart, scanoptRemoveObstructed, TwoFileTypes());
    const std::vector<std::string> cOnly = {"c/c++"};
    // The flag marks whether the token applies to every file type. Tokens restricted to "c/c++"
    // still match the type named "C/C++", so the name comparison ignores case.
    criteria.AddToken(*MakeToken("A", alertCritical), "/t/one.otk", true, {});
    criteria.AddToken(*MakeToken("I1", alertIgnore), "/t/one.otk", true, {});
    criteria.AddToken(*MakeToken("B", alertWarning), "/t/two.otk", false, cOnly);
    criteria.AddToken(*MakeToken("I2", alertIgnore), "/t/two.otk", false, cOnly);
    criteria.AddToken(*MakeToken("C", alertInformation), "/t/one.otk", true, {});

    EXPECT_EQ(Names(criteria.Tokens()), (std::vector<std::string>{"A", "I1", "B", "I2", "C"}));
    ASSERT_EQ(criteria.FileTypes().size(), 2u);
    // For each file type, ordinary tokens come first in insertion order and Ignore tokens are
    // moved to the end. Pascal leaves out B and I2, which are limited to C/C++.
    EXPECT_EQ(Names(criteria.TokensFor(*criteria.FileTypes()[0])),
              (std::vector<std::string>{"A", "B", "C", "I1", "I2"}));
    EXPECT_EQ(Names(criteria.TokensFor(*criteria.FileTypes()[1])), (std::vector<std::string>{"A", "C", "I1"}));

    const auto& b = criteria.Tokens()[2];
    EXPECT_EQ(b->SourceTokenSet(), "/t/two.otk");
    EXPECT_EQ(b->IsApplicableToAllFileTypes(), false);
    EXPECT_EQ(criteria.Tokens()[0]->IsApplicableToAllFileTypes(), true);
}

TEST(SearchCriteria, TakesCopiesAndFindsFileTypes)
{
    const auto original = MakeToken("A", alertCritical);
    CSearchCriteria criteria(scantypeStrict, scanoptShowTaggedMatches | scanoptHideUnknownFileTypes, TwoFileTypes());
    // AddToken stores a copy and returns it. Only the copy gets the applies-to-all setting; the
    // original's stays empty.
    const auto copy = criteria.AddToken(*original, "/t.otk", true, {});
    EXPECT_NE(copy, original);
    EXPECT_TRUE(copy->IsEqual(original.get()));
    EXPECT_FALSE(original->IsApplicableToAllFileTypes().has_value());

    // Extensions match regardless of case, and a file with no extension or an unlisted one has no
    // type.
    EXPECT_EQ(criteria.FindFileTypeFor("/src/a.CPP")->Name(), "C/C++");
    EXPECT_EQ(criteria.FindFileTypeFor("/src/unit.pas")->Name(), "Delphi/Pascal");
    EXPECT_EQ(criteria.FindFileTypeFor("/src/makefile"), nullptr);
    EXPECT_EQ(criteria.FindFileTypeFor("/src/a.txt"), nullptr);

    // Only hiding unknown types and showing tagged matches are set, so obstruction is not used and
    // tagged matches are kept.
    EXPECT_EQ(criteria.ScanTypeAsString(), "Strict");
    EXPECT_FALSE(criteria.ObstructionUsed());
    EXPECT_TRUE(criteria.UnknownFileTypesRemoved());
    EXPECT_FALSE(criteria.TaggedMatchesRemoved());
}

TEST(SearchCriteria, FindsTheFirstTypeListingAnExtensionIgnoringCase)
{
    CFileType headers("Headers");
    headers.SetExtensions("H;hpp");
    CFileType c("C");
    // " x" keeps its leading space, so a.x is not matched and only "a. x" is.
    c.SetExtensions("c;h; x");
    CSearchCriteria criteria(scantypeSmart, 0, {headers, c});
    struct Case
    {
        const char* path;
        const char* type; // "": none
    } const cases[] = {
        {"/s/a.h", "Headers"}, // listed by both: the first in order wins
        {"/s/a.H", "Headers"}, {"/s/a.HPP", "Headers"}, {"/s/a.C", "C"},
        {"/s/a. x", "C"}, // spaces are part of an extension
        {"/s/a.x", ""},        {"/s/a.", ""},           {"/s.h/a", ""},
    };
    for (const auto& t : cases)
    {
        const CFileType* type = criteria.FindFileTypeFor(t.path);
        EXPECT_EQ(type ? type->Name() : "", t.type) << t.path;
    }
}

TEST(SearchCriteria, EqualWhenSettingsAndTokenListsAreEqual)
{
    auto build = [](uint32_t options, const std::string& tokenName, const std::string& comment = {}) {
        auto criteria = std::make_unique<CSearchCriteria>(scantypeSmart, options, TwoFileTypes());
        auto token = MakeToken(tokenName, alertCritical);
        token->SetComment(comment);
        criteria->AddToken(*token, "/t.otk", true, {});
        return criteria;
    };
    // Equality requires the same scan type and options, the same file types, and tokens equal in
    // every stored field. Token names are compared with case, so "A" and "a" differ.
    EXPECT_TRUE(build(1, "A")->IsEqualTo(*build(1, "A")));
    EXPECT_FALSE(build(1, "A")->IsEqualTo(*build(3, "A")));
    EXPECT_FALSE(build(1, "A")->IsEqualTo(*build(1, "a")));
    EXPECT_FALSE(build(1, "A")->IsEqualTo(*build(1, "A", "other"))) << "every stored token field counts";
    EXPECT_FALSE(build(1, "A")->IsEqualTo(CSearchCriteria(scantypeSmart, 1, TwoFileTypes()))) << "no tokens";
    CSearchCriteria fewerTypes(scantypeSmart, 1, {TwoFileTypes()[0]});
    EXPECT_FALSE(build(1, "A")->IsEqualTo(fewerTypes));
}

} // namespace
} // namespace orv

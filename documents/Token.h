// CToken: one search rule of a TokenSet (expressions, alert level, scan types,
// matching flags, comment), its stored form, validation and display texts.
#pragma once

#include "documents/Persistent.h"
#include "expressions/GrepNode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv
{

enum AlertLevelConstants : uint32_t
{
    alertCritical = 0,
    alertWarning = 1,
    alertInformation = 2,
    alertIgnore = 3,
    alertCount = 4, // the number of levels; never stored in a token
};

enum ScanTypeConstants : uint32_t
{
    scantypeStrict = 1,
    scantypeSmart = 2,
    scantypeFast = 4,
    scantypeAll = 7,
};

enum TokenFlags : uint32_t
{
    tokflagCaseSensitive = 1,
    tokflagWholeWord = 2,
    tokflagPreventObstruction = 4,
};

class CToken : public CPersistent
{
public:
    static const CPersistentClass Class;

    CToken() = default;
    // Tokens are shared by reference; CopyFrom/Clone copy the stored fields only.
    CToken(const CToken&) = delete;
    CToken& operator=(const CToken&) = delete;

    const CPersistentClass& GetClass() const override { return Class; }
    // Writes schema 3; reads schema 1 (five fields), 2 (six) or 3 (seven).
    void Serialize(CObjectStream& stream) override;

    // The seven stored fields; the run-time fields and compiled trees stay.
    void CopyFrom(const CToken& other);
    [[nodiscard]] std::shared_ptr<CToken> Clone() const;
    // Stored fields equal, texts compared case-sensitively; false for no token.
    [[nodiscard]] bool IsEqual(const CToken* other) const;

    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] const std::string& Expression() const { return m_expression; }
    [[nodiscard]] const std::string& ExcludeExpression() const { return m_excludeExpression; }
    [[nodiscard]] const std::string& Comment() const { return m_comment; }
    [[nodiscard]] uint32_t AlertLevel() const { return m_alertLevel; }
    [[nodiscard]] uint32_t ScanTypes() const { return m_scanTypes; }
    [[nodiscard]] uint32_t Flags() const { return m_flags; }
    [[nodiscard]] bool CaseSensitive() const { return m_flags & tokflagCaseSensitive; }
    [[nodiscard]] bool WholeWord() const { return m_flags & tokflagWholeWord; }
    [[nodiscard]] bool PreventObstruction() const { return m_flags & tokflagPreventObstruction; }

    void SetName(std::string name) { m_name = std::move(name); }
    void SetExpression(std::string expression) { m_expression = std::move(expression); }
    void SetExcludeExpression(std::string expression) { m_excludeExpression = std::move(expression); }
    void SetComment(std::string comment) { m_comment = std::move(comment); }
    void SetAlertLevel(uint32_t level) { m_alertLevel = level; }
    void SetScanTypes(uint32_t types) { m_scanTypes = types; }
    void SetFlags(uint32_t flags) { m_flags = flags; }

    // Run time: the resolved path of the TokenSet the token was copied from.
    [[nodiscard]] const std::string& SourceTokenSet() const { return m_sourceTokenSet; }
    void SetSourceTokenSet(std::string path) { m_sourceTokenSet = std::move(path); }
    // Run time: -1 unless a search criteria object holds the token, else 0 or 1.
    [[nodiscard]] int32_t ApplicableToAllState() const { return m_applicableToAll; }
    void SetApplicableToAllState(int32_t state) { m_applicableToAll = state; }
    // Empty for a token no search criteria object holds (see NotInCriteriaText).
    [[nodiscard]] std::optional<bool> IsApplicableToAllFileTypes() const;
    [[nodiscard]] static std::string NotInCriteriaText();

    // Compiles the search expression (Whole Word from the flags) and the exclude
    // expression (never Whole Word). On a parse error shows the message naming
    // the source TokenSet and returns false.
    [[nodiscard]] bool Prepare();
    [[nodiscard]] const CGrepNode* SearchTree() const { return m_searchTree.get(); }
    [[nodiscard]] const CGrepNode* ExcludeTree() const { return m_excludeTree.get(); }

    [[nodiscard]] std::string AlertLevelAsString() const { return AlertLevelText(m_alertLevel); }
    [[nodiscard]] std::string ScanTypesAsString() const { return ScanTypesText(m_scanTypes); }
    [[nodiscard]] std::string FlagsAsString() const { return FlagsText(m_flags); }
    [[nodiscard]] std::string ExpandedExpression() const;
    [[nodiscard]] std::string ExpandedExcludeExpression() const;

    // "Critical", "Warning", "Informational", "Ignore"; empty outside 0..3.
    [[nodiscard]] static const char* AlertLevelText(uint32_t level);
    // The level of one of those texts (case-insensitive); empty for others.
    [[nodiscard]] static std::optional<uint32_t> AlertLevelFromText(std::string_view text);
    // "Strict; Smart", "All", "None", ...
    [[nodiscard]] static std::string ScanTypesText(uint32_t types);
    // "Strict", "Smart", "Fast" for the single bits 1, 2, 4.
    [[nodiscard]] static const char* ScanTypeText(uint32_t bit);
    // "Case Sensitive; Whole Word", ... ; empty for no flag.
    [[nodiscard]] static std::string FlagsText(uint32_t flags);

private:
    std::string m_name;
    std::string m_expression;
    uint32_t m_alertLevel = alertCritical;
    uint32_t m_scanTypes = scantypeAll;
    std::string m_comment;
    uint32_t m_flags = 0;
    std::string m_excludeExpression;

    std::string m_sourceTokenSet;
    int32_t m_applicableToAll = -1;
    std::unique_ptr<CGrepNode> m_searchTree;
    std::unique_ptr<CGrepNode> m_excludeTree;
};

// The token page's checks on OK, in order: empty search expression, invalid
// search expression, invalid exclude expression.
enum TokenPageField
{
    tokfieldNone,             // the page may close
    tokfieldSearchExpression, // focus the search expression
    tokfieldExcludeExpression,
};

struct STokenPageCheck
{
    TokenPageField field = tokfieldNone;
    std::string message;
};

// The first failing check and its message, without asking anything.
[[nodiscard]] STokenPageCheck CheckTokenPage(std::string_view expression, std::string_view excludeExpression);
// Shows the message of the first failing check and returns its field.
[[nodiscard]] TokenPageField ConfirmTokenPage(std::string_view expression, std::string_view excludeExpression);

} // namespace orv

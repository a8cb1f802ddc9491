// CTokenDoc: the TokenSet document, an ordered list of tokens with an author,
// a comment and the file types its tokens apply to, edited with undo.
#pragma once

#include "documents/Document.h"
#include "documents/Token.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv
{

// Hints sent to the views; the object is the CToken concerned, if any.
enum TokenDocHint : int
{
    hintTokenInserted = hintDocumentFirstOwn,
    hintTokenRemoving, // sent before the token leaves the list
    hintTokenChanged,
    hintTokenSetProperties, // author, comment or file types
};

inline constexpr const char* kTokenSetExtension = ".otk";

class CTokenDoc : public CDocument
{
public:
    CTokenDoc();
    ~CTokenDoc() override;

    [[nodiscard]] const std::vector<std::shared_ptr<CToken>>& Tokens() const { return m_tokens; }
    [[nodiscard]] std::optional<size_t> IndexOf(const CToken* token) const;
    [[nodiscard]] const std::string& Author() const { return m_author; }
    [[nodiscard]] const std::string& Comment() const { return m_comment; }
    [[nodiscard]] bool AllFileTypes() const { return m_allFileTypes != 0; }
    [[nodiscard]] const std::vector<std::string>& FileTypes() const { return m_fileTypes; }

    // Each operation marks the document modified, tells the views and records an undo entry.
    // position 0 is the top; the count appends; beyond it the token is appended.
    void InsertToken(size_t position, std::shared_ptr<CToken> token);
    void RemoveToken(const std::shared_ptr<CToken>& token);
    // The token takes the stored fields of newValues.
    void ChangeToken(const std::shared_ptr<CToken>& token, const CToken& newValues);
    // Lets sheet edit a copy of the token; when it confirms, the copy's fields are taken.
    bool EditToken(const std::shared_ptr<CToken>& token, const std::function<bool(CToken& copy)>& sheet);
    // Several tokens, one undo step each: "Insert" (one after another from position) and "Delete".
    void InsertTokens(size_t position, const std::vector<std::shared_ptr<CToken>>& tokens);
    void RemoveTokens(const std::vector<std::shared_ptr<CToken>>& tokens);
    // The "TokenSet File Properties" sheet's result.
    void SetProperties(std::string author, std::string comment, bool allFileTypes, std::vector<std::string> fileTypes);

    // Asks whether to delete the selected tokens (Yes/No); true on Yes.
    [[nodiscard]] static bool ConfirmDelete(size_t count);
    // "<new token>": the placeholder row below the tokens.
    [[nodiscard]] static std::string NewTokenRowText();

    // The author of a new TokenSet: the user name, at most 260 characters.
    [[nodiscard]] static std::string DefaultAuthor();

protected:
    void Serialize(CObjectStream& stream) override;
    void DeleteContents() override;

private:
    std::vector<std::shared_ptr<CToken>> m_tokens;
    std::string m_author;
    std::string m_comment;
    uint32_t m_allFileTypes = 1;
    std::vector<std::string> m_fileTypes;
};

} // namespace orv

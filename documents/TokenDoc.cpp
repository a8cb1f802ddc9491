// CTokenDoc: stored form, editing operations and their undo entries.
#include "documents/TokenDoc.h"

#include "documents/ObjectStream.h"
#include "documents/TokenStrings.h"
#include "platform/Prompt.h"
#include "platform/UserName.h"

#include <algorithm>

namespace orv
{
namespace
{

// Stores and edits the TokenSet document. Every change to the token list goes through InsertToken,
// RemoveToken or ChangeToken, and each of these marks the document modified, tells the views and
// records an undo entry. The undo entries here replay those same three methods and hold the token
// by shared pointer, so undoing a removal puts back the same object the views knew. Batch edits
// wrap the single ones in a named undo group.
constexpr size_t kMaxAuthor = 260;

class CInsertEntry final : public CUndoEntry
{
public:
    CInsertEntry(CTokenDoc& doc, std::shared_ptr<CToken> token, size_t position)
        : m_doc(doc), m_token(std::move(token)), m_position(position)
    {
    }
    // Undo removes the token by identity, so it finds the token wherever later edits have moved
    // it. Redo inserts it again at the recorded position.
    void Undo() override { m_doc.RemoveToken(m_token); }
    void Redo() override { m_doc.InsertToken(m_position, m_token); }

private:
    CTokenDoc& m_doc;
    std::shared_ptr<CToken> m_token;
    size_t m_position;
};

class CRemoveEntry final : public CUndoEntry
{
public:
    CRemoveEntry(CTokenDoc& doc, std::shared_ptr<CToken> token, size_t position)
        : m_doc(doc), m_token(std::move(token)), m_position(position)
    {
    }
    // Puts the same token object back at the index it had when it was removed.
    void Undo() override { m_doc.InsertToken(m_position, m_token); }
    void Redo() override { m_doc.RemoveToken(m_token); }

private:
    CTokenDoc& m_doc;
    std::shared_ptr<CToken> m_token;
    size_t m_position;
};

// Holds the fields the token does not have now; undo and redo swap them in.
class CEditEntry final : public CUndoEntry
{
public:
    CEditEntry(CTokenDoc& doc, std::shared_ptr<CToken> token, std::shared_ptr<CToken> other)
        : m_doc(doc), m_token(std::move(token)), m_other(std::move(other))
    {
    }
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }

private:
    // Each call clones the token's present fields, applies the held ones and keeps the clone, so
    // alternating Undo and Redo flip between the two versions while the token object stays the
    // same.
    void Swap()
    {
        auto current = m_token->Clone();
        m_doc.ChangeToken(m_token, *m_other);
        m_other = std::move(current);
    }

    CTokenDoc& m_doc;
    std::shared_ptr<CToken> m_token;
    std::shared_ptr<CToken> m_other;
};

} // namespace

CTokenDoc::CTokenDoc()
{
    // Sets the fields of a new document: no tokens, the user name as author, an empty comment and
    // all file types.
    DeleteContents();
}

CTokenDoc::~CTokenDoc() = default;

bool CTokenDoc::ConfirmDelete(size_t count)
{
    const std::string text =
        count == 1 ? TokenText(idsTokenDeleteOne) : FormatTokenText(idsTokenDeleteMany, static_cast<uint64_t>(count));
    return Prompt(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::string CTokenDoc::NewTokenRowText()
{
    return TokenText(idsTokenNewTokenRow);
}

std::string CTokenDoc::DefaultAuthor()
{
    // substr keeps at most kMaxAuthor chars of the name and leaves a shorter name whole.
    return CurrentUserName().substr(0, kMaxAuthor);
}

void CTokenDoc::DeleteContents()
{
    m_tokens.clear();
    m_author = DefaultAuthor();
    m_comment.clear();
    m_allFileTypes = 1;
    m_fileTypes.clear();
}

void CTokenDoc::Serialize(CObjectStream& stream)
{
    // The stream order is tokens, author, comment, the all-file-types flag, then the named file
    // types; reading expects exactly this order.
    stream.ExchangeObjects(m_tokens);
    stream.Exchange(m_author);
    stream.Exchange(m_comment);
    stream.Exchange(m_allFileTypes);
    stream.Exchange(m_fileTypes);
}

std::optional<size_t> CTokenDoc::IndexOf(const CToken* token) const
{
    // Matches by object identity, not by IsEqual, so two tokens with equal fields are told apart.
    const auto found = std::find_if(m_tokens.begin(), m_tokens.end(), [&](const auto& t) { return t.get() == token; });
    if (found == m_tokens.end())
        return std::nullopt;
    return static_cast<size_t>(found - m_tokens.begin());
}

void CTokenDoc::InsertToken(size_t position, std::shared_ptr<CToken> token)
{
    // A position past the end appends: with 3 tokens, position 10 becomes 3.
    position = std::min(position, m_tokens.size());
    m_tokens.insert(m_tokens.begin() + static_cast<std::ptrdiff_t>(position), token);
    SetModified();
    UpdateAllViews(nullptr, hintTokenInserted, token.get());
    // The undo entry records the clamped position, so redo puts the token back where it really
    // went.
    Undo().Add(std::make_unique<CInsertEntry>(*this, std::move(token), position));
}

void CTokenDoc::RemoveToken(const std::shared_ptr<CToken>& token)
{
    const auto position = IndexOf(token.get());
    // A token that is not in the list is ignored, with no view notice and no undo entry.
    if (!position)
        return;
    const std::shared_ptr<CToken> keep = token; // the caller's reference may be the list's own
    // The views hear of the removal while the token is still in the list.
    UpdateAllViews(nullptr, hintTokenRemoving, keep.get());
    m_tokens.erase(m_tokens.begin() + static_cast<std::ptrdiff_t>(*position));
    SetModified();
    Undo().Add(std::make_unique<CRemoveEntry>(*this, keep, *position));
}

void CTokenDoc::ChangeToken(const std::shared_ptr<CToken>& token, const CToken& newValues)
{
    // The old fields are cloned before they are overwritten, so the edit entry can swap them back.
    auto old = token->Clone();
    token->CopyFrom(newValues);
    SetModified();
    UpdateAllViews(nullptr, hintTokenChanged, token.get());
    Undo().Add(std::make_unique<CEditEntry>(*this, token, std::move(old)));
}

bool CTokenDoc::EditToken(const std::shared_ptr<CToken>& token, const std::function<bool(CToken& copy)>& sheet)
{
    const auto copy = token->Clone();
    // The sheet edits a clone, so cancelling leaves the token, the modified flag and the undo list
    // untouched.
    if (!sheet(*copy))
        return false;
    ChangeToken(token, *copy);
    return true;
}

void CTokenDoc::InsertTokens(size_t position, const std::vector<std::shared_ptr<CToken>>& tokens)
{
    const CUndoGroupScope group(Undo(), TokenText(idsUndoGroupInsert));
    // The position is clamped once and then advanced, so the tokens keep their given order:
    // inserting A and B at 1 places them at 1 and 2.
    position = std::min(position, m_tokens.size());
    for (const auto& token : tokens)
        InsertToken(position++, token);
}

void CTokenDoc::RemoveTokens(const std::vector<std::shared_ptr<CToken>>& tokens)
{
    const CUndoGroupScope group(Undo(), TokenText(idsUndoGroupDelete));
    // Each token is looked up again by identity, so removing earlier ones does not throw off the
    // later lookups.
    for (const auto& token : tokens)
        RemoveToken(token);
}

void CTokenDoc::SetProperties(std::string author, std::string comment, bool allFileTypes,
                              std::vector<std::string> fileTypes)
{
    m_author = std::move(author);
    m_comment = std::move(comment);
    m_allFileTypes = allFileTypes ? 1 : 0;
    m_fileTypes = std::move(fileTypes);
    SetModified();
    // Properties change no token, and no undo entry is recorded for them.
    UpdateAllViews(nullptr, hintTokenSetProperties);
}

} // namespace orv

// The text model of a line editor document: lines, loading and saving, the edit
// primitives with their change records, change bracketing, undo and text navigation.
#pragma once

#include "lineeditor/EditLine.h"
#include "lineeditor/LineEdTypes.h"
#include "lineeditor/UndoManager.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

// What the document tells its owner; the owner forwards it to views and the host.
class CTextDocumentClient
{
public:
    virtual ~CTextDocumentClient() = default;
    // A read-only document is about to be edited: true lets the edit go ahead.
    [[nodiscard]] virtual bool OnQueryEdit() = 0;
    virtual void OnModifiedChanged(bool modified) = 0;
    virtual void OnReadOnlyChanged(bool readOnly) = 0;
    // One primitive edit has been applied to the lines.
    virtual void OnTextChanged(LINEEDCHANGEINFO& change) = 0;
    // The outermost change has ended and its lines have been recoloured.
    virtual void OnEndTextChanged(LINEEDENDCHANGEINFO& change) = 0;
};

// Colours one line: fills line.Colors() and line.m_dwStateFlags from the previous
// line's state. Returns true when the state handed on may differ, so the next line
// must be coloured too.
using LineColorizer = std::function<bool(int iLine, CEditLine& line, uint32_t dwPrevState)>;

// Whether a position exactly at an insertion point ends up after the inserted text.
enum class InsertEdge
{
    staysBefore,
    movesAfter,
};

enum class ClearModified
{
    no,
    yes,
};

class CTextDocument
{
public:
    CTextDocument();
    ~CTextDocument();
    CTextDocument(const CTextDocument&) = delete;
    CTextDocument& operator=(const CTextDocument&) = delete;

    void SetClient(CTextDocumentClient* client) { m_client = client; }
    void SetColorizer(LineColorizer colorizer) { m_colorizer = std::move(colorizer); }
    // The document handed to watchers in LINEEDCHANGEINFO::pDocument.
    void SetInterface(ILineEdDocument* document) { m_interface = document; }

    // --- whole text
    // Throws CFileException when the file cannot be read.
    void Load(const std::filesystem::path& path);
    // Splits text (cut at its first NUL) into lines.
    void SetText(std::string_view text);
    // Writes through a temp file renamed over the target; throws CFileException.
    void Save(const std::filesystem::path& path, ClearModified clear);
    void Reset();
    // Set when the text had a line ended by a lone line feed; Save then writes "\n".
    [[nodiscard]] bool HasBareLineFeeds() const { return m_bareLineFeeds; }

    // --- flags
    [[nodiscard]] bool IsModified() const { return m_modified; }
    void SetModified(bool modified);
    [[nodiscard]] bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    [[nodiscard]] int TabSize() const { return m_tabSize; }
    // Values below 1 are refused (false).
    [[nodiscard]] bool SetTabSize(int tabSize);

    // --- reading
    [[nodiscard]] int LineCount() const { return int(m_lines.size()); }
    [[nodiscard]] bool IsValidLine(int line) const { return line >= 0 && line < LineCount(); }
    [[nodiscard]] int LineLength(int line) const { return m_lines[size_t(line)]->Length(); }
    [[nodiscard]] const CEditLine& Line(int line) const { return *m_lines[size_t(line)]; }
    // The character at a position: the sentinel at a line end or in virtual space.
    [[nodiscard]] char CharAt(LINEEDPOSITION pos) const;
    [[nodiscard]] LINEEDPOSITION End() const;
    // The text of a range, lines joined with "\r\n" (the range is normalised and clamped).
    [[nodiscard]] std::string GetText(LINEEDRANGE range) const;

    // --- tabs
    [[nodiscard]] int DisplayColumn(int line, int pos) const;
    [[nodiscard]] int PositionFromDisplay(int line, int column) const;

    // --- edits: each runs as one named change; false when a read-only document refused it
    [[nodiscard]] bool DeleteText(LINEEDRANGE range, LineEdWindow source = nullptr);
    [[nodiscard]] bool InsertText(LINEEDPOSITION pos, std::string_view text, LineEdWindow source = nullptr);
    [[nodiscard]] bool ReplaceText(LINEEDRANGE range, std::string_view text, LineEdWindow source = nullptr);

    // Opens a (possibly nested) change; false when the document is read-only and the
    // host did not allow the edit.
    [[nodiscard]] bool BeginChange(const std::string& name, LineEdWindow source);
    void EndChange();
    [[nodiscard]] bool IsChangeOpen() const { return m_nesting > 0; }
    // One primitive inside an open change, applied and announced.
    void EditDelete(LINEEDRANGE range);
    void EditInsert(LINEEDPOSITION pos, std::string_view text);

    // --- undo
    [[nodiscard]] bool CanUndo() const { return m_undo.HasUndo() && !IsChangeOpen(); }
    [[nodiscard]] bool CanRedo() const { return m_undo.HasRedo() && !IsChangeOpen(); }
    // True when something was undone / redone.
    bool Undo(LineEdWindow source = nullptr);
    bool Redo(LineEdWindow source = nullptr);
    [[nodiscard]] const CUndoManager& UndoManager() const { return m_undo; }

    // --- navigation
    [[nodiscard]] std::optional<LINEEDPOSITION> NextChar(LINEEDPOSITION pos) const;
    [[nodiscard]] std::optional<LINEEDPOSITION> PrevChar(LINEEDPOSITION pos) const;
    [[nodiscard]] std::optional<LINEEDPOSITION> MatchingBracket(LINEEDPOSITION pos) const;
    // The word containing pos (letters, digits, "_" and "#"); empty at a non-word character.
    [[nodiscard]] LINEEDRANGE WordAround(LINEEDPOSITION pos) const;
    [[nodiscard]] LINEEDPOSITION NextWordStart(LINEEDPOSITION pos) const;
    [[nodiscard]] LINEEDPOSITION PrevWordStart(LINEEDPOSITION pos) const;

    // --- colour
    // Colours from first until a line at or after last (-1: the last line) reports a
    // stable state; returns the last line coloured, -1 when none.
    int Recolor(int first, int last);
    void RecolorAll() { Recolor(0, -1); }

    // Moves a position through one applied change; the one rule every watcher uses.
    [[nodiscard]] LINEEDPOSITION MovePosition(LINEEDPOSITION pos, const LINEEDCHANGEINFO& change,
                                              InsertEdge edge) const;
    // Moves a range (a bookmark, a selection) so that text inserted at either edge stays outside.
    void MoveRange(LINEEDRANGE& range, const LINEEDCHANGEINFO& change) const;

private:
    void SplitIntoLines(std::string_view text);
    void ClearHistory();
    [[nodiscard]] LINEEDCHANGEINFO NewChangeInfo() const;
    [[nodiscard]] CPadding Pad(int line, int pos);
    void DeleteRange(LINEEDRANGE range, LINEEDCHANGEINFO& change);
    void InsertAt(LINEEDPOSITION pos, std::string_view text, LINEEDCHANGEINFO& change);
    void ApplyChange(LINEEDCHANGEINFO& change);
    [[nodiscard]] bool RunEdit(const char* name, LineEdWindow source,
                               const std::function<void(LINEEDCHANGEINFO&)>& edit);
    bool Replay(LineEdWindow source, bool undo);

    std::vector<std::unique_ptr<CEditLine>> m_lines;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_bareLineFeeds = false;
    int m_tabSize = 4;
    int m_nesting = 0;
    LINEEDENDCHANGEINFO m_net;
    LineEdWindow m_source = nullptr;
    CUndoManager m_undo;
    CTextDocumentClient* m_client = nullptr;
    LineColorizer m_colorizer;
    ILineEdDocument* m_interface = nullptr;
};

} // namespace orv

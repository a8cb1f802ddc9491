// The recorded edits of the line editor's undo history; each replays itself
// through the document's ordinary edit primitives.
#pragma once

#include "lineeditor/LineEdTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace orv
{

class CTextDocument;

class CUndoAction
{
public:
    CUndoAction() = default;
    virtual ~CUndoAction() = default;
    CUndoAction(const CUndoAction&) = delete;
    CUndoAction& operator=(const CUndoAction&) = delete;

    [[nodiscard]] virtual std::string Name() const = 0;
    virtual void Undo(CTextDocument& document) = 0;
    virtual void Redo(CTextDocument& document) = 0;
};

// Padding added to a line so that text could be placed beyond its end.
struct CPadding
{
    int iStart = -1;
    int iLength = 0;
};

class CInsertTextAction : public CUndoAction
{
public:
    // range: where the inserted text lies; redo inserts the text at range.Start again.
    CInsertTextAction(const LINEEDRANGE& range, std::string text) : m_range(range), m_text(std::move(text)) {}
    [[nodiscard]] std::string Name() const override { return "Insert"; }
    void Undo(CTextDocument& document) override;
    void Redo(CTextDocument& document) override;

protected:
    LINEEDRANGE m_range;
    std::string m_text;
};

// An insertion beyond the end of a line, which first padded the line: undo
// removes the padding too, redo pads again from the originally requested position.
class CInsertTextPaddedAction : public CInsertTextAction
{
public:
    CInsertTextPaddedAction(const LINEEDRANGE& range, std::string text, LINEEDPOSITION requested, CPadding padding)
        : CInsertTextAction(range, std::move(text)), m_requested(requested), m_padding(padding)
    {
    }
    void Undo(CTextDocument& document) override;
    void Redo(CTextDocument& document) override;

private:
    LINEEDPOSITION m_requested;
    CPadding m_padding;
};

class CDeleteTextAction : public CUndoAction
{
public:
    CDeleteTextAction(const LINEEDRANGE& range, std::string text) : m_range(range), m_text(std::move(text)) {}
    [[nodiscard]] std::string Name() const override { return "Delete"; }
    void Undo(CTextDocument& document) override;
    void Redo(CTextDocument& document) override;

protected:
    LINEEDRANGE m_range;
    std::string m_text;
};

// A multi-line deletion starting beyond its start line's end, which padded that
// line so the end line's tail kept its column.
class CDeleteTextPaddedAction : public CDeleteTextAction
{
public:
    CDeleteTextPaddedAction(const LINEEDRANGE& range, std::string text, CPadding padding)
        : CDeleteTextAction(range, std::move(text)), m_padding(padding)
    {
    }
    void Undo(CTextDocument& document) override;

private:
    CPadding m_padding;
};

// One undo step: the actions of one change, undone in reverse order.
class CCompositeAction : public CUndoAction
{
public:
    explicit CCompositeAction(std::string name) : m_name(std::move(name)) {}
    [[nodiscard]] std::string Name() const override { return m_name; }
    void Undo(CTextDocument& document) override;
    void Redo(CTextDocument& document) override;

    void Add(std::unique_ptr<CUndoAction> action) { m_actions.push_back(std::move(action)); }
    [[nodiscard]] size_t Count() const { return m_actions.size(); }

private:
    std::string m_name;
    std::vector<std::unique_ptr<CUndoAction>> m_actions;
};

} // namespace orv

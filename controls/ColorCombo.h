// The colour picker (window class "VnkColorCombo"): a face with a swatch and
// the colour's name, and a drop-down of "Palette", "System" and "Colors" tabs.
// Every notified change goes to the parent as WM_NOTIFY (NMCOLORCOMBO) and to
// Qt hosts as colorChanged().
#pragma once

#include "controls/ColorComboModel.h"
#include "controls/MessageTable.h"
#include "controls/VnkCtlInterfaces.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace orv
{

class CColorComboPopup;

class CColorCombo : public QWidget, public IWindowMessageTarget
{
    Q_OBJECT

public:
    // Asks the user for any colour, starting at initial; nullopt when cancelled.
    using ColorChooser = std::function<std::optional<OLE_COLOR>(OLE_COLOR initial, QWidget* parent)>;

    explicit CColorCombo(QWidget* parent = nullptr, uint32_t style = 0, int id = 0);
    ~CColorCombo() override;

    [[nodiscard]] OLE_COLOR color() const { return m_model.Color(); }
    // Nothing happens when the colour is current; notify as for a user's change.
    void setColor(OLE_COLOR color, bool notify = false);
    [[nodiscard]] uint32_t comboStyle() const { return m_style; }
    void setComboStyle(uint32_t style);
    [[nodiscard]] int controlId() const { return m_id; }

    void addEntry(const std::string& name, OLE_COLOR color);
    [[nodiscard]] const CColorComboModel& model() const { return m_model; }
    [[nodiscard]] bool isModified() const { return m_model.Modified(); }
    void setModified(bool modified) { m_model.SetModified(modified); }
    void setCustomText(std::optional<std::string> text);
    // The text the face shows now (empty with the swatch-only style).
    [[nodiscard]] QString faceText() const;

    [[nodiscard]] bool canUndo() const { return m_model.CanUndo(); }
    [[nodiscard]] bool canPaste() const;
    bool copy() const;
    bool paste();
    bool undo();

    [[nodiscard]] QRect buttonRect() const;
    void showPopup();
    void hidePopup();
    // The context menu as the right button or the context key shows it.
    [[nodiscard]] std::unique_ptr<QMenu> createContextMenu();
    // The open drop-down, or null.
    [[nodiscard]] CColorComboPopup* popup() const;
    // Replaces the system colour dialog that defines custom colours.
    void setColorChooser(ColorChooser chooser) { m_chooser = std::move(chooser); }
    // Opens the colour dialog and makes its colour a custom colour and the
    // current colour; slot is the custom cell to fill (next in turn if none).
    void defineCustomColor(std::optional<size_t> slot = std::nullopt);

    LRESULT SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) override;

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void colorChanged(orv::OLE_COLOR oldColor, orv::OLE_COLOR newColor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static std::span<const SMessageHandler<CColorCombo>> Messages();
    LRESULT OnSetColor(WPARAM notify, LPARAM color);
    LRESULT OnGetColor(WPARAM, LPARAM) { return static_cast<LRESULT>(m_model.Color()); }
    LRESULT OnAddEntry(WPARAM, LPARAM entry);
    LRESULT OnAddEntryW(WPARAM, LPARAM entry);
    LRESULT OnGetEntryCount(WPARAM, LPARAM) { return static_cast<LRESULT>(m_model.EntryCount()); }
    LRESULT OnGetEntry(WPARAM index, LPARAM entry);
    LRESULT OnGetEntryW(WPARAM index, LPARAM entry);
    LRESULT OnRenameEntry(WPARAM index, LPARAM name);
    LRESULT OnReplaceEntry(WPARAM index, LPARAM entry);
    LRESULT OnRemoveEntry(WPARAM index, LPARAM);
    LRESULT OnGetModified(WPARAM, LPARAM) { return m_model.Modified() ? 1 : 0; }
    LRESULT OnSetModified(WPARAM, LPARAM flag);
    LRESULT OnCanUndo(WPARAM, LPARAM) { return canUndo() ? 1 : 0; }
    LRESULT OnCanPaste(WPARAM, LPARAM) { return canPaste() ? 1 : 0; }
    LRESULT OnGetCustomText(WPARAM orDefault, LPARAM);
    LRESULT OnSetCustomText(WPARAM, LPARAM text);
    LRESULT OnCopy(WPARAM, LPARAM) { return copy() ? 1 : 0; }
    LRESULT OnPaste(WPARAM, LPARAM) { return paste() ? 1 : 0; }
    LRESULT OnUndo(WPARAM, LPARAM) { return undo() ? 1 : 0; }
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam) { return m_font.Set(*this, wParam, lParam); }
    LRESULT OnGetFont(WPARAM, LPARAM) { return m_font.Get(); }

    void Notify(OLE_COLOR oldColor, OLE_COLOR newColor);
    void ShowContextMenu(const QPoint& globalPos);
    [[nodiscard]] QRect FaceRect() const;
    [[nodiscard]] QRect SwatchRect() const;

    CModuleRef m_moduleRef{VnkCtlModule()};
    CColorComboModel m_model;
    CControlFont m_font;
    ColorChooser m_chooser;
    QPointer<CColorComboPopup> m_popup;
    uint32_t m_style = 0;
    int m_id = 0;
    size_t m_nextCustomSlot = 0;
};

} // namespace orv

// The colour combo's face, keyboard, context menu, clipboard, drop-down and messages.
#include "controls/ColorCombo.h"

#include "controls/ColorComboPopup.h"
#include "controls/ColorConversion.h"
#include "platform/TextConversion.h"
#include "platform/qt/WindowClass.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

namespace orv
{
namespace
{

// The gap between the frame and the swatch. sizeHint counts it too, so changing it changes both
// the layout and the preferred height.
constexpr int kSwatchInset = 2;
constexpr int kTextGap = 4;
// The popup is as wide as the larger of this and the combo's own width.
constexpr int kPopupMinimumWidth = 190;

enum class KeyAction
{
    copy,
    paste,
    undo,
    dropDown,
};

struct SKeyBinding
{
    int key;
    Qt::KeyboardModifiers modifiers;
    KeyAction action;
};

// Modifiers must match exactly, after the keypad bit is dropped, so Ctrl+Shift+C matches nothing
// and goes to QWidget. Ctrl+X is bound to copy only and does not clear the colour.
const SKeyBinding kKeyBindings[] = {
    {Qt::Key_C, Qt::ControlModifier, KeyAction::copy},      {Qt::Key_X, Qt::ControlModifier, KeyAction::copy},
    {Qt::Key_Insert, Qt::ControlModifier, KeyAction::copy}, {Qt::Key_V, Qt::ControlModifier, KeyAction::paste},
    {Qt::Key_Insert, Qt::ShiftModifier, KeyAction::paste},  {Qt::Key_Z, Qt::ControlModifier, KeyAction::undo},
    {Qt::Key_F4, Qt::NoModifier, KeyAction::dropDown},      {Qt::Key_Down, Qt::AltModifier, KeyAction::dropDown},
};

// The default chooser. Cancelling the dialog gives an invalid QColor, which becomes nullopt, so
// defineCustomColor then changes nothing.
std::optional<OLE_COLOR> AskColorDialog(OLE_COLOR initial, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(ColorFromOle(initial, parent->palette()), parent);
    return chosen.isValid() ? std::optional<OLE_COLOR>(OleFromColor(chosen)) : std::nullopt;
}

// Doubling '&' stops QMenu from reading it as a mnemonic, so "Red & Blue" shows a literal
// ampersand.
QString MenuText(const std::string& name)
{
    return QString::fromStdString(name).replace('&', "&&");
}

} // namespace

// The table that SendMessage hands to DispatchMessage, mapping each message code to its handler.
std::span<const SMessageHandler<CColorCombo>> CColorCombo::Messages()
{
    static constexpr SMessageHandler<CColorCombo> kMessages[] = {
        {CCM_SETCOLOR, &CColorCombo::OnSetColor},
        {CCM_GETCOLOR, &CColorCombo::OnGetColor},
        {CCM_ADDENTRY, &CColorCombo::OnAddEntry},
        {CCM_ADDENTRYW, &CColorCombo::OnAddEntryW},
        {CCM_GETENTRYCOUNT, &CColorCombo::OnGetEntryCount},
        {CCM_GETENTRY, &CColorCombo::OnGetEntry},
        {CCM_GETENTRYW, &CColorCombo::OnGetEntryW},
        {CCM_RENAMEENTRY, &CColorCombo::OnRenameEntry},
        {CCM_REPLACEENTRY, &CColorCombo::OnReplaceEntry},
        {CCM_REMOVEENTRY, &CColorCombo::OnRemoveEntry},
        {CCM_GETMODIFIED, &CColorCombo::OnGetModified},
        {CCM_SETMODIFIED, &CColorCombo::OnSetModified},
        {CCM_CANUNDO, &CColorCombo::OnCanUndo},
        {CCM_CANPASTE, &CColorCombo::OnCanPaste},
        {CCM_GETCUSTOMTEXT, &CColorCombo::OnGetCustomText},
        {CCM_SETCUSTOMTEXT, &CColorCombo::OnSetCustomText},
        {WM_COPY, &CColorCombo::OnCopy},
        {WM_PASTE, &CColorCombo::OnPaste},
        {WM_UNDO, &CColorCombo::OnUndo},
        {WM_SETFONT, &CColorCombo::OnSetFont},
        {WM_GETFONT, &CColorCombo::OnGetFont},
    };
    return kMessages;
}

// StrongFocus lets both Tab and a click give focus, which keyPressEvent's bindings need.
CColorCombo::CColorCombo(QWidget* parent, uint32_t style, int id)
    : QWidget(parent), m_chooser(&AskColorDialog), m_style(style), m_id(id)
{
    setFocusPolicy(Qt::StrongFocus);
}

// Deletes the popup the combo still points at; when it points at none, deleting null does nothing.
CColorCombo::~CColorCombo()
{
    delete m_popup.data();
}

// The old colour is read first so that Notify can report both values. When the model's SetColor
// returns false, nothing is repainted or notified.
void CColorCombo::setColor(OLE_COLOR color, bool notify)
{
    const OLE_COLOR old = m_model.Color();
    if (!m_model.SetColor(color, notify))
        return;
    update();
    if (notify)
        Notify(old, color);
}

void CColorCombo::setComboStyle(uint32_t style)
{
    m_style = style;
    update();
}

void CColorCombo::addEntry(const std::string& name, OLE_COLOR color)
{
    m_model.AddEntry({name, color});
    update();
}

void CColorCombo::setCustomText(std::optional<std::string> text)
{
    m_model.SetCustomText(std::move(text));
    update();
}

// The stored colour goes through ColorFromOle with this palette and back to an OLE value, so
// FaceText receives the resolved RGB rather than the raw stored value.
QString CColorCombo::faceText() const
{
    if (m_style & ccsSwatchOnly)
        return {};
    const OLE_COLOR rgb = OleFromColor(ColorFromOle(m_model.Color(), palette()));
    return QString::fromStdString(m_model.FaceText(m_style, rgb));
}

bool CColorCombo::canPaste() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    return mime && mime->hasFormat(kColorComboMimeType);
}

// The colour goes onto the clipboard as four bytes, low byte first: 0x00123456 becomes 56 34 12
// 00. paste rebuilds it in the same order, and the clipboard takes ownership of the QMimeData.
bool CColorCombo::copy() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const OLE_COLOR color = m_model.Color();
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>(color >> shift));
    auto* mime = new QMimeData;
    mime->setData(kColorComboMimeType, bytes);
    clipboard->setMimeData(mime);
    return true;
}

// Data of the right format but not exactly sizeof(OLE_COLOR) bytes long is refused. A pasted
// colour always notifies.
bool CColorCombo::paste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime || !mime->hasFormat(kColorComboMimeType))
        return false;
    const QByteArray bytes = mime->data(kColorComboMimeType);
    if (bytes.size() != sizeof(OLE_COLOR))
        return false;
    OLE_COLOR color = 0;
    for (int i = 0; i < bytes.size(); ++i)
        color |= static_cast<OLE_COLOR>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    setColor(color, true);
    return true;
}

// When the model has nothing to undo, its Undo returns false and no repaint or notification
// happens.
bool CColorCombo::undo()
{
    const OLE_COLOR old = m_model.Color();
    if (!m_model.Undo())
        return false;
    update();
    Notify(old, m_model.Color());
    return true;
}

// The change goes out twice: as WM_NOTIFY to the parent and as the Qt signal. The record lives on
// the stack, so a receiver may use its pointer only during the call.
void CColorCombo::Notify(OLE_COLOR oldColor, OLE_COLOR newColor)
{
    NMCOLORCOMBO record;
    record.hdr.hwndFrom = static_cast<QWidget*>(this);
    record.hdr.idFrom = static_cast<uintptr_t>(m_id);
    record.hdr.code = CCN_COLORCHANGED;
    record.oldColor = oldColor;
    record.newColor = newColor;
    orv::SendMessage(parentWidget(), WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
    emit colorChanged(oldColor, newColor);
}

// The button is one scroll bar wide and sits against the right edge inside the 1-pixel frame.
QRect CColorCombo::buttonRect() const
{
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    return QRect(inner.right() - width + 1, inner.top(), width, inner.height());
}

// The face is what lies inside the frame to the left of the button.
QRect CColorCombo::FaceRect() const
{
    return rect().adjusted(1, 1, -1 - buttonRect().width(), -1);
}

// Without ccsSwatchOnly the swatch is a square of the inset face height, or twice that wide with
// ccsWideSwatch, capped at the face width. For a widget 24 pixels high the face is 22 and the
// swatch 18, giving 18×18, or 36×18 when wide.
QRect CColorCombo::SwatchRect() const
{
    const QRect face = FaceRect().adjusted(kSwatchInset, kSwatchInset, -kSwatchInset, -kSwatchInset);
    if (m_style & ccsSwatchOnly)
        return face;
    const int side = face.height() * ((m_style & ccsWideSwatch) ? 2 : 1);
    return QRect(face.left(), face.top(), std::min(side, face.width()), face.height());
}

// Nothing happens when a popup is already open or the style yields no tabs. The popup opens below
// the combo, or above it when it would pass the screen bottom. Its x position is clamped so its
// right edge stays on screen, but never left of the screen's left edge. Repainting when it is
// destroyed restores the raised button and the focus highlight.
void CColorCombo::showPopup()
{
    if (m_popup || CColorComboPopup::TabTitles(m_style).isEmpty())
        return;
    m_popup = new CColorComboPopup(*this);
    connect(m_popup, &QObject::destroyed, this, [this] { update(); });
    const QSize size = m_popup->sizeHint().expandedTo(QSize(std::max(width(), kPopupMinimumWidth), 0));
    const QRect screen = this->screen()->availableGeometry();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (at.y() + size.height() > screen.bottom())
        at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - size.width())));
    m_popup->setGeometry(QRect(at, size));
    m_popup->show();
    update();
}

CColorComboPopup* CColorCombo::popup() const
{
    return m_popup;
}

void CColorCombo::hidePopup()
{
    if (m_popup)
        m_popup->close();
}

// An explicit slot wraps modulo kCustomColorCount. Without one, the round-robin m_nextCustomSlot
// is used and then advanced, so with N slots a counter at N-1 fills slot N-1 and moves to 0.
// Cancelling leaves the counter as it was.
void CColorCombo::defineCustomColor(std::optional<size_t> slot)
{
    const auto chosen = m_chooser(m_model.Color(), this);
    if (!chosen)
        return;
    const size_t index = slot.value_or(m_nextCustomSlot) % kCustomColorCount;
    if (!slot)
        m_nextCustomSlot = (index + 1) % kCustomColorCount;
    m_model.SetCustomColor(index, *chosen);
    setColor(*chosen, true);
}

// One checkable action per entry, ticked when the entry's colour equals the current one. Each
// action captures its colour by value rather than the entry. Paste and Undo are enabled or greyed
// once, when the menu is built.
std::unique_ptr<QMenu> CColorCombo::createContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    for (size_t i = 0; i < m_model.EntryCount(); ++i)
    {
        const SColorEntry& entry = *m_model.Entry(i);
        QAction* action = menu->addAction(MenuText(entry.name));
        action->setCheckable(true);
        action->setChecked(entry.color == m_model.Color());
        const OLE_COLOR color = entry.color;
        connect(action, &QAction::triggered, this, [this, color] { setColor(color, true); });
    }
    if (m_model.EntryCount() > 0)
        menu->addSeparator();
    connect(menu->addAction(tr("&Copy")), &QAction::triggered, this, [this] { copy(); });
    QAction* pasteAction = menu->addAction(tr("&Paste"));
    pasteAction->setEnabled(canPaste());
    connect(pasteAction, &QAction::triggered, this, [this] { paste(); });
    menu->addSeparator();
    QAction* undoAction = menu->addAction(tr("&Undo"));
    undoAction->setEnabled(canUndo());
    connect(undoAction, &QAction::triggered, this, [this] { undo(); });
    return menu;
}

// exec blocks until the menu closes, and the unique_ptr then destroys the menu.
void CColorCombo::ShowContextMenu(const QPoint& globalPos)
{
    const auto menu = createContextMenu();
    menu->exec(globalPos);
}

LRESULT CColorCombo::SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    return DispatchMessage(*this, Messages(), msg, wParam, lParam);
}

// Returns 1 even when the colour was already set and nothing changed.
LRESULT CColorCombo::OnSetColor(WPARAM notify, LPARAM color)
{
    setColor(static_cast<OLE_COLOR>(color), notify != 0);
    return 1;
}

// A null entry or a null name gives 0 and adds nothing.
LRESULT CColorCombo::OnAddEntry(WPARAM, LPARAM lParam)
{
    const auto* entry = reinterpret_cast<const SColorEntryA*>(lParam);
    if (!entry || !entry->name)
        return 0;
    addEntry(entry->name, entry->color);
    return 1;
}

// Same as OnAddEntry, except the UTF-16 name is converted to UTF-8 before it is stored.
LRESULT CColorCombo::OnAddEntryW(WPARAM, LPARAM lParam)
{
    const auto* entry = reinterpret_cast<const SColorEntryW*>(lParam);
    if (!entry || !entry->name)
        return 0;
    addEntry(Utf8FromUtf16(entry->name), entry->color);
    return 1;
}

// Returns 0 when the index yields no entry, when out is null or when CopyToBuffer fails. The
// colour is written only after the name was copied.
LRESULT CColorCombo::OnGetEntry(WPARAM index, LPARAM lParam)
{
    auto* out = reinterpret_cast<SColorEntryA*>(lParam);
    const SColorEntry* entry = m_model.Entry(index);
    if (!entry || !out || !CopyToBuffer(entry->name, out->name, out->nameSize, &Utf8FitLength))
        return 0;
    out->color = entry->color;
    return 1;
}

LRESULT CColorCombo::OnGetEntryW(WPARAM index, LPARAM lParam)
{
    auto* out = reinterpret_cast<SColorEntryW*>(lParam);
    const SColorEntry* entry = m_model.Entry(index);
    if (!entry || !out || !CopyToBuffer(Utf16FromUtf8(entry->name), out->name, out->nameSize, &Utf16FitLength))
        return 0;
    out->color = entry->color;
    return 1;
}

LRESULT CColorCombo::OnRenameEntry(WPARAM index, LPARAM lParam)
{
    const auto* name = reinterpret_cast<const char*>(lParam);
    if (!name || !m_model.RenameEntry(index, name))
        return 0;
    update();
    return 1;
}

LRESULT CColorCombo::OnReplaceEntry(WPARAM index, LPARAM lParam)
{
    const auto* entry = reinterpret_cast<const SColorEntryA*>(lParam);
    if (!entry || !entry->name || !m_model.ReplaceEntry(index, {entry->name, entry->color}))
        return 0;
    update();
    return 1;
}

LRESULT CColorCombo::OnRemoveEntry(WPARAM index, LPARAM)
{
    if (!m_model.RemoveEntry(index))
        return 0;
    update();
    return 1;
}

LRESULT CColorCombo::OnSetModified(WPARAM, LPARAM flag)
{
    m_model.SetModified(flag != 0);
    return 1;
}

// The result points at the model's own string, not a copy; 0 means there is no text.
LRESULT CColorCombo::OnGetCustomText(WPARAM orDefault, LPARAM)
{
    const std::string* text = m_model.CustomText(orDefault != 0);
    return text ? reinterpret_cast<LRESULT>(text->c_str()) : 0;
}

// A null lParam clears the custom text by passing nullopt.
LRESULT CColorCombo::OnSetCustomText(WPARAM, LPARAM lParam)
{
    const auto* text = reinterpret_cast<const char*>(lParam);
    setCustomText(text ? std::optional<std::string>(text) : std::nullopt);
    return 1;
}

// Twenty-four average characters wide; the height is one text line plus the swatch insets on both
// sides and the frame.
QSize CColorCombo::sizeHint() const
{
    return QSize(fontMetrics().averageCharWidth() * 24, fontMetrics().height() + 4 * kSwatchInset + 2);
}

void CColorCombo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Qt's counterpart of the parent's edit brush is the Base role it hands down.
    painter.fillRect(rect(), isEnabled() ? palette().base() : palette().button());
    qDrawShadePanel(&painter, rect(), palette(), true, 1);

    const QRect swatch = SwatchRect();
    painter.fillRect(swatch, ColorFromOle(m_model.Color(), palette()));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));

    if (!(m_style & ccsSwatchOnly))
    {
        const QRect face = FaceRect();
        const QRect textArea(swatch.right() + kTextGap, face.top() + 1, face.right() - swatch.right() - kTextGap,
                             face.height() - 2);
        QColor textColor = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
        // While focused and with no popup open, the text area is drawn highlighted with a focus
        // frame.
        if (hasFocus() && !m_popup)
        {
            painter.fillRect(textArea, palette().highlight());
            textColor = palette().color(QPalette::HighlightedText);
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = textArea;
            focus.backgroundColor = palette().color(QPalette::Highlight);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
        painter.setPen(textColor);
        const QRect textRect = textArea.adjusted(2, 0, -2, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(faceText(), Qt::ElideRight, textRect.width()));
    }

    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = buttonRect();
    // The button's own focus state is cleared so focus shows only on the text area; the button
    // looks sunken while the popup is open.
    button.state &= ~QStyle::State_HasFocus;
    button.state |= m_popup ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);
    button.rect = buttonRect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &button, &painter, this);
}

void CColorCombo::mousePressEvent(QMouseEvent* event)
{
    // Only a left click on the button opens the popup; every other press goes to QWidget.
    if (event->button() == Qt::LeftButton && buttonRect().contains(event->position().toPoint()))
        return showPopup();
    QWidget::mousePressEvent(event);
}

void CColorCombo::keyPressEvent(QKeyEvent* event)
{
    // The keypad bit is dropped so that the numpad Insert and Down keys match the bindings like
    // the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const auto binding = std::find_if(std::begin(kKeyBindings), std::end(kKeyBindings), [&](const SKeyBinding& b) {
        return b.key == event->key() && b.modifiers == modifiers;
    });
    if (binding == std::end(kKeyBindings))
        return QWidget::keyPressEvent(event);
    switch (binding->action)
    {
    case KeyAction::copy:
        copy();
        break;
    case KeyAction::paste:
        paste();
        break;
    case KeyAction::undo:
        undo();
        break;
    case KeyAction::dropDown:
        showPopup();
        break;
    }
}

void CColorCombo::contextMenuEvent(QContextMenuEvent* event)
{
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    // A menu opened from the keyboard has no mouse position to use, so it opens at the widget's
    // centre.
    ShowContextMenu(fromKeyboard ? mapToGlobal(rect().center()) : event->globalPos());
}

} // namespace orv

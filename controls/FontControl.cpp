// The font picker's face, button tracking, font dialog and messages.
#include "controls/FontControl.h"

#include "platform/qt/FontConversion.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cstdio>
#include <cstring>

namespace orv
{
namespace
{

// lfHeight is counted in 1/10000 point, so an lfHeight of 100000 prints through "%g" as "10pt".
constexpr double kPointsPerLogFontUnit = 0.0001;
constexpr int kTextMargin = 3;
constexpr int kDotSize = 2;
constexpr int kDotSpacing = 4;

// Pairs a suffix with a pointer to a LOGFONT member, so FontFaceText can test every style flag in
// one loop.
struct SStyleWord
{
    const char* text;
    uint8_t LOGFONT::*flag;
};

// The suffixes follow the size and any " Bold" in this order.
constexpr SStyleWord kStyleWords[] = {
    {" Italic", &LOGFONT::lfItalic},
    {" Underline", &LOGFONT::lfUnderline},
    {" StrikeOut", &LOGFONT::lfStrikeOut},
};

// This is the default chooser. A cancelled dialog gives nullopt, and chooseFont then leaves the
// stored font untouched.
std::optional<QFont> AskFontDialog(const QFont& initial, QWidget* parent)
{
    // The dialog lists installed families only: offer the one the face
    // resolves to, or it would select another family and drop the styles.
    QFont shown = initial;
    shown.setFamily(QFontInfo(initial).family());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, shown, parent);
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
}

// Copies the whole record into the caller's buffer at lParam and answers 1. A null lParam answers
// 0 and writes nothing. The buffer must hold at least sizeof(Record) bytes.
template <class Record> LRESULT CopyOut(const Record& from, LPARAM to)
{
    if (!to)
        return 0;
    std::memcpy(reinterpret_cast<Record*>(to), &from, sizeof(Record));
    return 1;
}

} // namespace

// Example: face name F with lfHeight 120000, lfWeight at or above FW_BOLD and lfItalic set gives
// "F 12pt Bold Italic". Any non-zero style flag adds its word.
std::string FontFaceText(const LOGFONT& font)
{
    char size[32];
    std::snprintf(size, sizeof size, "%gpt", font.lfHeight * kPointsPerLogFontUnit);
    std::string text = FaceName(font) + " " + size;
    if (font.lfWeight >= FW_BOLD)
        text += " Bold";
    for (const SStyleWord& word : kStyleWords)
        if (font.*word.flag)
            text += word.text;
    return text;
}

// DispatchMessage searches this table from the top. A message that is not listed answers 0 without
// reaching any handler.
std::span<const SMessageHandler<CFontControl>> CFontControl::Messages()
{
    static constexpr SMessageHandler<CFontControl> kMessages[] = {
        {FCM_GETLOGFONT, &CFontControl::OnGetLogFont},
        {FCM_SETLOGFONT, &CFontControl::OnSetLogFont},
        {FCM_GETFONTDESCRIPTION, &CFontControl::OnGetDescription},
        {FCM_SETFONTDESCRIPTION, &CFontControl::OnSetDescription},
        {WM_SETFONT, &CFontControl::OnSetFont},
        {WM_GETFONT, &CFontControl::OnGetFont},
    };
    return kMessages;
}

// StrongFocus lets the control take focus by Tab or by click, so keyPressEvent can open the dialog
// from the keyboard.
CFontControl::CFontControl(QWidget* parent, int id) : QWidget(parent), m_chooser(&AskFontDialog), m_id(id)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CFontControl::setLogFont(const LOGFONT& font)
{
    m_logFont = font;
    update();
}

// The button is a full-height strip at the right edge, as wide as the style's scroll bar.
// paintEvent gives the rest of the widget to the face text.
QRect CFontControl::buttonRect() const
{
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QRect(rect().right() - width + 1, 0, width, height());
}

// Converts the stored font to a QFont and the chosen one back, both at the widget's vertical DPI.
// The current LOGFONT is passed along with the choice. fontChanged is emitted only here, so
// setLogFont and the set messages never emit it.
void CFontControl::chooseFont()
{
    const int dpi = logicalDpiY();
    if (const auto chosen = m_chooser(FontFromLogFont(m_logFont, dpi), this))
    {
        setLogFont(LogFontFromFont(*chosen, dpi, m_logFont));
        emit fontChanged();
    }
}

LRESULT CFontControl::SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    return DispatchMessage(*this, Messages(), msg, wParam, lParam);
}

LRESULT CFontControl::OnGetLogFont(WPARAM, LPARAM lParam)
{
    return CopyOut(m_logFont, lParam);
}

// A null lParam answers 0 and keeps the current font.
LRESULT CFontControl::OnSetLogFont(WPARAM, LPARAM lParam)
{
    if (!lParam)
        return 0;
    setLogFont(*reinterpret_cast<const LOGFONT*>(lParam));
    return 1;
}

LRESULT CFontControl::OnGetDescription(WPARAM, LPARAM lParam)
{
    return CopyOut(fontDescription(), lParam);
}

LRESULT CFontControl::OnSetDescription(WPARAM, LPARAM lParam)
{
    if (!lParam)
        return 0;
    setFontDescription(*reinterpret_cast<const SFontDescription*>(lParam));
    return 1;
}

QSize CFontControl::sizeHint() const
{
    // Leaves room for about thirty average characters, plus the text margin above and below.
    return QSize(fontMetrics().averageCharWidth() * 30, fontMetrics().height() + 2 * kTextMargin);
}

// With focus, the face is filled with the highlight colour and gets a focus frame inset by one
// pixel. Without focus, it is filled with the base colour. Text that does not fit is cut with an
// ellipsis on the right.
void CFontControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect face = rect().adjusted(0, 0, -buttonRect().width(), 0);
    QColor textColor = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    if (hasFocus())
    {
        painter.fillRect(face, palette().highlight());
        textColor = palette().color(QPalette::HighlightedText);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = face.adjusted(1, 1, -1, -1);
        focus.backgroundColor = palette().color(QPalette::Highlight);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    else
        painter.fillRect(face, palette().base());
    painter.setPen(textColor);
    painter.setFont(font());
    const QRect textRect = face.adjusted(kTextMargin, 0, -kTextMargin, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(faceText(), Qt::ElideRight, textRect.width()));
    PaintButton(painter);
}

void CFontControl::PaintButton(QPainter& painter)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = buttonRect();
    // Focus is cleared so the style draws no second focus frame on the button. The face already
    // shows focus.
    option.state &= ~QStyle::State_HasFocus;
    option.state |= m_pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

    // Three dots in the lower middle, moved with the pressed look.
    const QColor dots = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const int shift = m_pressed ? 1 : 0;
    // With spacing 4 and size 2, the dots start 5 px left of the centre x (cx-5, cx-1, cx+3) and
    // their top is 7 px above the bottom. Pressing shifts all of them one pixel right and down.
    const int left = option.rect.center().x() - kDotSpacing - kDotSize / 2 + shift;
    const int top = option.rect.bottom() - 3 * kDotSize - 1 + shift;
    for (int k = 0; k < 3; ++k)
        painter.fillRect(QRect(left + k * kDotSpacing, top, kDotSize, kDotSize), dots);
}

// Repaints only the button strip, and only when the state really changes, so mouse moves inside
// the button cause no extra repaints.
void CFontControl::SetPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    update(buttonRect());
}

// A press with another mouse button, or outside the button, goes to QWidget and starts no
// tracking.
void CFontControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !buttonRect().contains(event->position().toPoint()))
        return QWidget::mousePressEvent(event);
    // The widget has the mouse until the release (Qt grabs on press).
    m_tracking = true;
    SetPressed(true);
}

// While tracking, the button looks pressed only while the pointer is over it, so dragging off
// shows the release will do nothing.
void CFontControl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_tracking)
        SetPressed(buttonRect().contains(event->position().toPoint()));
}

// The dialog opens only if the left button is released over the button. The pressed look is
// cleared first, so the button is drawn raised while the dialog runs.
void CFontControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_tracking = false;
    const bool over = buttonRect().contains(event->position().toPoint());
    SetPressed(false);
    if (over)
        chooseFont();
}

// Any other key goes to QWidget, including Space or F4 with modifiers and Down without Alt.
void CFontControl::keyPressEvent(QKeyEvent* event)
{
    // The button's keyboard equivalent: Space, F4 or Alt+Down.
    const bool open = (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) ||
                      (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) ||
                      (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
    if (!open)
        return QWidget::keyPressEvent(event);
    chooseFont();
}

} // namespace orv

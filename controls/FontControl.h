// The font picker (window class "VnkFontControl"): shows a font as
// "Face 10pt Bold Italic Underline StrikeOut" with a button that opens the
// font dialog. It keeps the font as a LOGFONT in 1/10000 point.
#pragma once

#include "controls/MessageTable.h"
#include "controls/VnkCtlInterfaces.h"
#include "platform/FontDescription.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace orv
{

// The face text of a font: the face name, its size and its styles.
[[nodiscard]] std::string FontFaceText(const LOGFONT& font);

class CFontControl : public QWidget, public IWindowMessageTarget
{
    Q_OBJECT

public:
    // Asks the user for a font, starting at initial; nullopt when cancelled.
    using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;

    explicit CFontControl(QWidget* parent = nullptr, int id = 0);

    [[nodiscard]] const LOGFONT& logFont() const { return m_logFont; }
    void setLogFont(const LOGFONT& font);
    [[nodiscard]] SFontDescription fontDescription() const { return DescriptionFromLogFont(m_logFont); }
    void setFontDescription(const SFontDescription& description) { setLogFont(LogFontFromDescription(description)); }
    [[nodiscard]] QString faceText() const { return QString::fromStdString(FontFaceText(m_logFont)); }
    [[nodiscard]] int controlId() const { return m_id; }

    [[nodiscard]] QRect buttonRect() const;
    [[nodiscard]] bool isButtonPressed() const { return m_pressed; }
    // Opens the font dialog on the stored font and stores the choice.
    void chooseFont();
    // Replaces the font dialog (tests, hosts with their own chooser).
    void setFontChooser(FontChooser chooser) { m_chooser = std::move(chooser); }

    LRESULT SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) override;

    [[nodiscard]] QSize sizeHint() const override;

signals:
    // The user chose a font in the dialog.
    void fontChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static std::span<const SMessageHandler<CFontControl>> Messages();
    LRESULT OnGetLogFont(WPARAM, LPARAM lParam);
    LRESULT OnSetLogFont(WPARAM, LPARAM lParam);
    LRESULT OnGetDescription(WPARAM, LPARAM lParam);
    LRESULT OnSetDescription(WPARAM, LPARAM lParam);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam) { return m_font.Set(*this, wParam, lParam); }
    LRESULT OnGetFont(WPARAM, LPARAM) { return m_font.Get(); }

    void PaintButton(QPainter& painter);
    void SetPressed(bool pressed);

    CModuleRef m_moduleRef{VnkCtlModule()};
    LOGFONT m_logFont;
    CControlFont m_font;
    FontChooser m_chooser;
    int m_id = 0;
    bool m_pressed = false;
    bool m_tracking = false; // the left button went down over the button
};

} // namespace orv

// The font control: its face text, messages, the button's capture and the
// font dialog's round trip.
#include "ControlTestSupport.h"
#include "tests/controls/LogFontFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orv
{
namespace
{

using test::MakeFontControl;
using test::Ptr;

using test::MakeLogFont;

// Each case sets a record straight on the control and reads the face text back. The MakeLogFont
// arguments run face, size, weight, then italic, underline and strike-out flags. The size unit
// shows in the texts: 100000 reads as 10pt and 82500 as 8.25pt. Weight 699 gives no Bold, while
// 700 and 900 both give just Bold.
TEST(FontControl, FaceTextNamesSizeAndStyles)
{
    const struct Case
    {
        LOGFONT font;
        const char* text;
    } cases[] = {
        {MakeLogFont("Courier", 100000, 400), "Courier 10pt"},
        {MakeLogFont("Courier", 100000, 700, 1), "Courier 10pt Bold Italic"},
        {MakeLogFont("Courier", 100000, 699), "Courier 10pt"},
        {MakeLogFont("Courier", 100000, 900), "Courier 10pt Bold"},
        {MakeLogFont("Arial", 82500, 700, 1, 1, 1), "Arial 8.25pt Bold Italic Underline StrikeOut"},
        {MakeLogFont("Arial", 97500, 400, 0, 0, 1), "Arial 9.75pt StrikeOut"},
        {MakeLogFont("Arial", 120000, 400, 0, 1), "Arial 12pt Underline"},
        {MakeLogFont("", 0, 0), " 0pt"},
    };
    // One control serves every case, so each setLogFont must replace the whole record. Otherwise
    // the italic flag from the bold-italic case would still show in the 699 case that follows it.
    CFontControl control;
    for (const Case& c : cases)
    {
        control.setLogFont(c.font);
        EXPECT_EQ(control.faceText().toStdString(), c.text);
    }
}

// With a null record pointer, every font message must answer 0 and leave the control on its empty
// default record. Given a real record, each message answers 1.
TEST(FontControl, MessagesCarryBothRecords)
{
    QWidget host;
    CFontControl* control = MakeFontControl(&host);
    ASSERT_NE(control, nullptr);
    for (const uint32_t msg : {FCM_GETLOGFONT, FCM_SETLOGFONT, FCM_GETFONTDESCRIPTION, FCM_SETFONTDESCRIPTION})
        EXPECT_EQ(SendMessage(control, msg, 0, 0), 0) << msg;
    EXPECT_EQ(control->logFont(), LOGFONT{});

    LOGFONT in = MakeLogFont("Courier", 100000, 700, 1);
    EXPECT_EQ(SendMessage(control, FCM_SETLOGFONT, 0, Ptr(&in)), 1);
    LOGFONT out;
    EXPECT_EQ(SendMessage(control, FCM_GETLOGFONT, 0, Ptr(&out)), 1);
    EXPECT_EQ(out, in);
    // The description form keeps the height as a negative number, -13 for this 10pt font. Writing
    // -16 back reads as 12pt. Clearing italic in the description drops Italic from the text while
    // Bold stays.
    SFontDescription description;
    EXPECT_EQ(SendMessage(control, FCM_GETFONTDESCRIPTION, 0, Ptr(&description)), 1);
    EXPECT_EQ(description.lfHeight, -13);
    EXPECT_EQ(FaceName(description), u"Courier");

    description.lfHeight = -16;
    description.lfItalic = 0;
    EXPECT_EQ(SendMessage(control, FCM_SETFONTDESCRIPTION, 0, Ptr(&description)), 1);
    EXPECT_EQ(control->faceText(), "Courier 12pt Bold");

    // WM_SETFONT carries a QFont pointer in wParam. WM_GETFONT hands that same pointer back as its
    // result, and the control's own font takes the 18pt size.
    const QFont big("DejaVu Sans", 18);
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(&big), 1);
    EXPECT_EQ(SendMessage(control, WM_GETFONT), Ptr(&big));
    EXPECT_EQ(control->font().pointSize(), 18);
}

TEST(FontControl, ButtonCapturesTheMouseAndOpensTheDialogOnRelease)
{
    // These name three points: the button's centre, a point with the same x that lies 20 pixels
    // below the control, and (10,10) on the face.
    enum Where
    {
        onButton,
        offButton,
        onFace
    };
    // The pressed look appears only for a left press on the button. Moving off drops it and moving
    // back restores it. Only a left press that starts and ends on the button calls the chooser,
    // and then exactly once.
    const struct Case
    {
        const char* what;
        Qt::MouseButton button;
        Where press;
        std::vector<std::pair<Where, bool>> moves; // where to, pressed look after
        Where release;
        int dialogs;
    } cases[] = {
        {"click", Qt::LeftButton, onButton, {}, onButton, 1},
        {"off and on again", Qt::LeftButton, onButton, {{offButton, false}, {onButton, true}}, onButton, 1},
        {"released off", Qt::LeftButton, onButton, {{offButton, false}}, offButton, 0},
        {"pressed on the face", Qt::LeftButton, onFace, {{onButton, false}}, onButton, 0},
        {"right button", Qt::RightButton, onButton, {}, onButton, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CFontControl control;
        control.resize(200, 24);
        int dialogs = 0;
        // The chooser only counts its calls and returns nothing, so the stored font never changes
        // in this test.
        control.setFontChooser([&](const QFont&, QWidget*) {
            ++dialogs;
            return std::nullopt;
        });
        const auto at = [&](Where where) {
            switch (where)
            {
            case onButton:
                return control.buttonRect().center();
            case offButton:
                return QPoint(control.buttonRect().center().x(), control.height() + 20);
            case onFace:
                break;
            }
            // The onFace case breaks out of the switch and falls through to this return.
            return QPoint(10, 10);
        };
        QTest::mousePress(&control, c.button, {}, at(c.press));
        EXPECT_EQ(control.isButtonPressed(), c.press == onButton && c.button == Qt::LeftButton);
        for (const auto& [where, pressed] : c.moves)
        {
            // The move is built by hand so the held button appears in its buttons state while no
            // button changes, as in a drag.
            QMouseEvent move(QEvent::MouseMove, at(where), control.mapToGlobal(at(where)), Qt::NoButton, c.button, {});
            QApplication::sendEvent(&control, &move);
            EXPECT_EQ(control.isButtonPressed(), pressed);
        }
        QTest::mouseRelease(&control, c.button, {}, at(c.release));
        // Whatever path the mouse took, the release always clears the pressed look.
        EXPECT_FALSE(control.isButtonPressed());
        EXPECT_EQ(dialogs, c.dialogs);
    }
}

TEST(FontControl, DialogStartsOnTheStoredFontAndStoresTheChoice)
{
    CFontControl control;
    control.resize(200, 24);
    control.setLogFont(MakeLogFont("Courier", 100000, 700, 1));
    QSignalSpy changed(&control, &CFontControl::fontChanged);
    QFont offered;
    std::optional<QFont> answer;
    // The chooser records the font it is offered and returns answer, which stays empty for a
    // cancel.
    control.setFontChooser([&](const QFont& initial, QWidget*) {
        offered = initial;
        return answer;
    });

    // A space key opens the chooser on the stored font. Because the chooser answers nothing, the
    // record is kept and fontChanged is not emitted.
    QTest::keyClick(&control, Qt::Key_Space); // cancelled
    EXPECT_EQ(offered.family(), "Courier");
    EXPECT_DOUBLE_EQ(offered.pointSizeF(), 10.0);
    EXPECT_TRUE(offered.bold());
    EXPECT_TRUE(offered.italic());
    EXPECT_EQ(control.logFont(), MakeLogFont("Courier", 100000, 700, 1));
    EXPECT_EQ(changed.count(), 0);

    QFont chosen("DejaVu Sans");
    chosen.setPointSizeF(10.5);
    chosen.setUnderline(true);
    answer = chosen;
    // A click on the button's centre, with a font now answered, stores that font. The face text
    // then follows it, and one signal is emitted.
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.buttonRect().center());
    EXPECT_EQ(control.faceText(), "DejaVu Sans 10.5pt Underline");
    EXPECT_EQ(changed.count(), 1);

    // Opening and confirming keeps the size exactly, at any resolution.
    answer.reset();
    control.setFontChooser([&](const QFont& initial, QWidget*) { return initial; });
    control.chooseFont();
    // 105000 is 10.5pt in the same size unit as the face-text cases.
    EXPECT_EQ(control.logFont().lfHeight, 105000);
}

TEST(FontControl, FocusAndDisabledLooks)
{
    QWidget host;
    host.resize(300, 60);
    CFontControl* control = MakeFontControl(&host);
    control->setGeometry(10, 10, 200, 24);
    control->setLogFont(MakeLogFont("Courier", 100000, 400));
    host.show();
    // Focus is only taken inside an active window, so the test waits for activation before the
    // setFocus check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // This face pixel shows the base colour without focus and the highlight colour with focus.
    const QPoint faceCorner(3, 3);

    control->clearFocus();
    EXPECT_EQ(control->grab().toImage().pixelColor(faceCorner), control->palette().color(QPalette::Base));
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());
    EXPECT_EQ(control->grab().toImage().pixelColor(faceCorner), control->palette().color(QPalette::Highlight));

    // Disabled, no text is drawn in the active text colour.
    control->setEnabled(false);
    const QImage image = control->grab().toImage();
    const QColor activeText = control->palette().color(QPalette::Active, QPalette::Text);
    bool anyActiveText = false;
    // Only columns left of the button are scanned, so the check covers the face area alone.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < control->buttonRect().left(); ++x)
            anyActiveText |= image.pixelColor(x, y) == activeText;
    EXPECT_FALSE(anyActiveText);
}

} // namespace
} // namespace orv

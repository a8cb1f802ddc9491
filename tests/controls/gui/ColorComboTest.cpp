// The colour combo driven as a host drives it: messages, notifications,
// clipboard, keyboard and context menu.
#include "ControlTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace orv
{
namespace
{

using test::CHostWindow;
using test::MakeCombo;
using test::Ptr;

// Replaces the clipboard contents with one format. The clipboard takes ownership of the QMimeData.
void PutOnClipboard(const char* format, QByteArray bytes)
{
    auto* mime = new QMimeData;
    mime->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Lowest byte first. For example, 0x00FF00 becomes the bytes 00 FF 00 00.
QByteArray ColorBytes(OLE_COLOR color)
{
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>(color >> shift));
    return bytes;
}

// The inverse of ColorBytes. It returns nothing unless the combo's own format is on the clipboard
// holding exactly 4 bytes.
std::optional<OLE_COLOR> ClipboardColor()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(kColorComboMimeType) || mime->data(kColorComboMimeType).size() != 4)
        return std::nullopt;
    const QByteArray bytes = mime->data(kColorComboMimeType);
    OLE_COLOR color = 0;
    for (int i = 0; i < 4; ++i)
        color |= static_cast<OLE_COLOR>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    return color;
}

// A wParam of 1 on CCM_SETCOLOR makes the change notified. Only notified changes set the modified
// flag and the undo colour, and each one sends one notification and one colorChanged signal.
TEST(ColorComboMessages, NotifiedChangesReachTheParentOnce)
{
    CHostWindow host;
    // The id 42 given here must come back both as idFrom and as the host's wParam.
    CColorCombo* combo = MakeCombo(&host, 0, 42);
    ASSERT_NE(combo, nullptr);
    QSignalSpy spy(combo, &CColorCombo::colorChanged);

    struct Step
    {
        uint32_t msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        OLE_COLOR colorAfter;
        int notified; // -1: none; else the change is (old -> colorAfter)
        OLE_COLOR old;
    } const steps[] = {
        {CCM_SETCOLOR, 1, 0x0000FF, 1, 0x0000FF, 1, 0},
        {CCM_SETCOLOR, 1, 0x0000FF, 1, 0x0000FF, -1, 0}, // the same colour twice notifies once
        {CCM_GETMODIFIED, 0, 0, 1, 0x0000FF, -1, 0},
        {CCM_SETMODIFIED, 0, 0, 1, 0x0000FF, -1, 0},
        {CCM_GETMODIFIED, 0, 0, 0, 0x0000FF, -1, 0},
        {CCM_SETCOLOR, 0, 0x00FF00, 1, 0x00FF00, -1, 0}, // the host's own change is silent
        {CCM_GETMODIFIED, 0, 0, 0, 0x00FF00, -1, 0},
        {CCM_CANUNDO, 0, 0, 1, 0x00FF00, -1, 0},
        {WM_UNDO, 0, 0, 1, 0x000000, 1, 0x00FF00}, // back to the colour before the last notified change
        {WM_UNDO, 0, 0, 1, 0x00FF00, 1, 0x000000}, // undo twice returns
        {CCM_GETMODIFIED, 0, 0, 1, 0x00FF00, -1, 0},
        {CCM_SETCOLOR, 1, static_cast<LPARAM>(kSystemColorFlag | 5), 1, kSystemColorFlag | 5, 1, 0x00FF00},
        {CCM_GETCOLOR, 0, 0, static_cast<LPARAM>(kSystemColorFlag | 5), kSystemColorFlag | 5, -1, 0},
    };
    // The running count of notifications that every step so far should have sent.
    size_t expectedNotes = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "message " << std::hex << step.msg << " lParam " << step.lParam);
        EXPECT_EQ(SendMessage(combo, step.msg, step.wParam, step.lParam), step.result);
        EXPECT_EQ(combo->color(), step.colorAfter);
        if (step.notified > 0)
        {
            ++expectedNotes;
            // ASSERT stops the step before back() is read from a list shorter than expected.
            ASSERT_EQ(host.notifications.size(), expectedNotes);
            const NMCOLORCOMBO& note = host.notifications.back();
            EXPECT_EQ(note.hdr.hwndFrom, static_cast<QWidget*>(combo));
            EXPECT_EQ(note.hdr.idFrom, 42u);
            EXPECT_EQ(host.wParams.back(), 42u);
            EXPECT_EQ(note.hdr.code, CCN_COLORCHANGED);
            EXPECT_EQ(note.oldColor, step.old);
            EXPECT_EQ(note.newColor, step.colorAfter);
        }
        EXPECT_EQ(host.notifications.size(), expectedNotes);
        EXPECT_EQ(static_cast<size_t>(spy.count()), expectedNotes);
    }
}

// Each case must return 0 and leave the one entry, the colour 0x123456 and the notification list
// exactly as set up here.
TEST(ColorComboMessages, BadArgumentsReturnZeroAndChangeNothing)
{
    CHostWindow host;
    CColorCombo* combo = MakeCombo(&host);
    // The entry structures hold a mutable char pointer, so the name lives in a writable array.
    char name[] = "One";
    SColorEntryA one{name, 0, 0x0000FF};
    ASSERT_EQ(SendMessage(combo, CCM_ADDENTRY, 0, Ptr(&one)), 1);
    combo->setColor(0x123456);

    char buffer[32];
    SColorEntryA out{buffer, sizeof buffer, 0};
    // The read buffers that follow are each wrong in one way: a null name buffer, or a size of 0.
    SColorEntryA noBuffer{nullptr, 32, 0};
    SColorEntryA emptyBuffer{buffer, 0, 0};
    char16_t wideBuffer[32];
    SColorEntryW outW{wideBuffer, 32, 0};
    SColorEntryA nullName{nullptr, 0, 0x00FF00};
    SColorEntryW nullNameW{nullptr, 0, 0x00FF00};
    const struct Case
    {
        const char* what;
        uint32_t msg;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {"read past the end", CCM_GETENTRY, 1, Ptr(&out)},
        {"read into null", CCM_GETENTRY, 0, 0},
        {"read without a name buffer", CCM_GETENTRY, 0, Ptr(&noBuffer)},
        {"read into no room", CCM_GETENTRY, 0, Ptr(&emptyBuffer)},
        {"wide read past the end", CCM_GETENTRYW, 9, Ptr(&outW)},
        {"wide read into null", CCM_GETENTRYW, 0, 0},
        {"add null", CCM_ADDENTRY, 0, 0},
        {"add without a name", CCM_ADDENTRY, 0, Ptr(&nullName)},
        {"wide add null", CCM_ADDENTRYW, 0, 0},
        {"wide add without a name", CCM_ADDENTRYW, 0, Ptr(&nullNameW)},
        {"rename past the end", CCM_RENAMEENTRY, 1, Ptr("x")},
        {"rename to null", CCM_RENAMEENTRY, 0, 0},
        {"replace past the end", CCM_REPLACEENTRY, 3, Ptr(&one)},
        {"replace with null", CCM_REPLACEENTRY, 0, 0},
        {"replace without a name", CCM_REPLACEENTRY, 0, Ptr(&nullName)},
        {"remove past the end", CCM_REMOVEENTRY, 1, 0},
        {"remove at a huge index", CCM_REMOVEENTRY, static_cast<WPARAM>(-1), 0},
        {"an unknown message", WM_USER + 17, 0, 0},
        {"undo without a change", WM_UNDO, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SendMessage(combo, c.msg, c.wParam, c.lParam), 0) << c.what;
        EXPECT_EQ(combo->model().EntryCount(), 1u) << c.what;
        EXPECT_EQ(combo->model().Entry(0)->name, "One") << c.what;
        EXPECT_EQ(combo->model().Entry(0)->color, 0x0000FFu) << c.what;
        EXPECT_EQ(combo->color(), 0x123456u) << c.what;
    }
    EXPECT_TRUE(host.notifications.empty());
}

// The narrow forms carry UTF-8 and the wide forms UTF-16, and the two forms share one list of
// entries.
TEST(ColorComboMessages, EntriesInBothFormsAndTheFaceFollowsThem)
{
    CColorCombo combo;
    char creme[] = "Cr\xC3\xA8me";
    SColorEntryA narrow{creme, 0, 0x0000FF};
    char16_t omega[] = u"\u03A9mega";
    SColorEntryW wide{omega, 0, 0x00FF00};
    ASSERT_EQ(SendMessage(&combo, CCM_ADDENTRY, 0, Ptr(&narrow)), 1);
    ASSERT_EQ(SendMessage(&combo, CCM_ADDENTRYW, 0, Ptr(&wide)), 1);
    EXPECT_EQ(SendMessage(&combo, CCM_GETENTRYCOUNT), 2);

    struct Read
    {
        size_t index;
        int32_t size;
        const char* utf8;
        const char16_t* utf16;
        OLE_COLOR color;
    } const reads[] = {
        {0, 32, "Cr\xC3\xA8me", u"Cr\u00E8me", 0x0000FF},
        {1, 32, "\xCE\xA9mega", u"\u03A9mega", 0x00FF00},
        {0, 4, "Cr", u"Cr\u00E8", 0x0000FF}, // cut before a character that does not fit
        {1, 2, "", u"\u03A9", 0x00FF00},
    };
    for (const Read& r : reads)
    {
        // The buffers start with other text, so a read that wrote no terminator would show.
        char buffer[32] = "garbage";
        SColorEntryA a{buffer, r.size, 0};
        EXPECT_EQ(SendMessage(&combo, CCM_GETENTRY, r.index, Ptr(&a)), 1);
        EXPECT_STREQ(buffer, r.utf8);
        EXPECT_EQ(a.color, r.color);
        char16_t wideBuffer[32] = u"garbage";
        SColorEntryW w{wideBuffer, r.size, 0};
        EXPECT_EQ(SendMessage(&combo, CCM_GETENTRYW, r.index, Ptr(&w)), 1);
        EXPECT_EQ(std::u16string(wideBuffer), r.utf16);
        EXPECT_EQ(w.color, r.color);
    }

    combo.setColor(0x00FF00);
    EXPECT_EQ(combo.faceText(), QString::fromUtf8("\u03A9mega"));
    // The face names the current colour from the entry that holds it, so renaming entry 1 changes
    // the face at once.
    EXPECT_EQ(SendMessage(&combo, CCM_RENAMEENTRY, 1, Ptr("Lime")), 1);
    EXPECT_EQ(combo.faceText(), "Lime");
    char other[] = "Other";
    SColorEntryA replacement{other, 0, 0xABCDEF};
    // Once the replacement gives entry 1 another colour, no entry holds 0x00FF00 and the palette
    // name shows instead.
    EXPECT_EQ(SendMessage(&combo, CCM_REPLACEENTRY, 1, Ptr(&replacement)), 1);
    EXPECT_EQ(combo.faceText(), "Bright Green"); // now only the palette names it
    EXPECT_EQ(SendMessage(&combo, CCM_REMOVEENTRY, 0), 1);
    EXPECT_EQ(SendMessage(&combo, CCM_GETENTRYCOUNT), 1);
    EXPECT_EQ(combo.model().Entry(0)->name, "Other");
}

TEST(ColorComboMessages, CustomTextAndFont)
{
    CColorCombo combo;
    combo.setColor(0x123456);
    // A wParam of 0 returns only text that was set (null when there is none). A wParam of 1 falls
    // back to the default "Custom".
    EXPECT_EQ(SendMessage(&combo, CCM_GETCUSTOMTEXT, 0), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(SendMessage(&combo, CCM_GETCUSTOMTEXT, 1)), "Custom");
    EXPECT_EQ(combo.faceText(), "Custom");
    EXPECT_EQ(SendMessage(&combo, CCM_SETCUSTOMTEXT, 0, Ptr("Mixed")), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(SendMessage(&combo, CCM_GETCUSTOMTEXT, 0)), "Mixed");
    EXPECT_EQ(combo.faceText(), "Mixed");
    // A null text clears the custom text, and the face returns to the default.
    EXPECT_EQ(SendMessage(&combo, CCM_SETCUSTOMTEXT, 0, 0), 1);
    EXPECT_EQ(SendMessage(&combo, CCM_GETCUSTOMTEXT, 0), 0);
    EXPECT_EQ(combo.faceText(), "Custom");

    const QFont big("DejaVu Sans", 20);
    // WM_GETFONT returns the QFont pointer last given to WM_SETFONT, or 0 before any font is set
    // and after it is cleared. Clearing it restores the application font.
    EXPECT_EQ(SendMessage(&combo, WM_GETFONT), 0);
    SendMessage(&combo, WM_SETFONT, reinterpret_cast<WPARAM>(&big), 1);
    EXPECT_EQ(SendMessage(&combo, WM_GETFONT), Ptr(&big));
    EXPECT_EQ(combo.font().pointSize(), 20);
    SendMessage(&combo, WM_SETFONT, 0, 0);
    EXPECT_EQ(SendMessage(&combo, WM_GETFONT), 0);
    EXPECT_EQ(combo.font(), QApplication::font());
}

TEST(ColorComboClipboard, CopiesAndPastesItsOwnFormatOnly)
{
    CHostWindow host;
    CColorCombo* from = MakeCombo(&host, 0, 1);
    CColorCombo* to = MakeCombo(&host, 0, 2);
    from->setColor(kSystemColorFlag | 13);
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(SendMessage(to, CCM_CANPASTE), 0);
    EXPECT_EQ(SendMessage(to, WM_PASTE), 0);

    // The copy keeps a system colour as its flagged value. Pasting it into the other combo is a
    // notified change: it carries that combo's id 2 and sets its modified flag.
    EXPECT_EQ(SendMessage(from, WM_COPY), 1);
    EXPECT_EQ(ClipboardColor(), kSystemColorFlag | 13);
    EXPECT_EQ(SendMessage(to, CCM_CANPASTE), 1);
    EXPECT_EQ(SendMessage(to, WM_PASTE), 1);
    EXPECT_EQ(to->color(), kSystemColorFlag | 13);
    ASSERT_EQ(host.notifications.size(), 1u);
    EXPECT_EQ(host.notifications[0].hdr.idFrom, 2u);
    EXPECT_EQ(SendMessage(to, CCM_GETMODIFIED), 1);

    const struct Foreign
    {
        const char* format;
        QByteArray bytes;
        LRESULT canPaste;
    } foreign[] = {
        {"text/plain", "0x000000ff", 0},
        {kColorComboMimeType, QByteArray(3, '\x01'), 1},
        {kColorComboMimeType, QByteArray(5, '\x01'), 1},
    };
    for (const Foreign& f : foreign)
    {
        PutOnClipboard(f.format, f.bytes);
        EXPECT_EQ(SendMessage(to, CCM_CANPASTE), f.canPaste) << f.format;
        EXPECT_EQ(SendMessage(to, WM_PASTE), 0) << f.format;
        EXPECT_EQ(to->color(), kSystemColorFlag | 13);
    }
    EXPECT_EQ(host.notifications.size(), 1u);
}

TEST(ColorComboKeyboard, ShortcutsCopyPasteAndUndo)
{
    enum Effect
    {
        copies,
        pastes,
        undoes
    };
    const struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Effect effect;
    } cases[] = {
        {Qt::Key_C, Qt::ControlModifier, copies},      {Qt::Key_X, Qt::ControlModifier, copies},
        {Qt::Key_Insert, Qt::ControlModifier, copies}, {Qt::Key_V, Qt::ControlModifier, pastes},
        {Qt::Key_Insert, Qt::ShiftModifier, pastes},   {Qt::Key_Z, Qt::ControlModifier, undoes},
    };
    // Each key gets a fresh host and combo. A notified change from 0 to 0x0000FF leaves 0 as the
    // undo colour and one notification already sent.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        CHostWindow host;
        CColorCombo* combo = MakeCombo(&host);
        combo->setColor(0x0000FF, true);
        PutOnClipboard(kColorComboMimeType, ColorBytes(0x00FF00));
        QTest::keyClick(combo, c.key, c.modifiers);
        switch (c.effect)
        {
        case copies:
            // Ctrl+X counts as a copy: the colour is not cut from the combo.
            EXPECT_EQ(ClipboardColor(), 0x0000FFu);
            EXPECT_EQ(combo->color(), 0x0000FFu);
            break;
        case pastes:
            EXPECT_EQ(combo->color(), 0x00FF00u);
            EXPECT_EQ(host.notifications.size(), 2u);
            break;
        case undoes:
            EXPECT_EQ(combo->color(), 0x000000u);
            EXPECT_EQ(ClipboardColor(), 0x00FF00u);
            EXPECT_EQ(host.notifications.size(), 2u);
            break;
        }
    }
}

QStringList ActionTexts(const QMenu& menu)
{
    // Separators are written as "-" so a whole menu compares as one list.
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

TEST(ColorComboMenu, ListsEntriesThenClipboardAndUndo)
{
    CHostWindow host;
    CColorCombo* combo = MakeCombo(&host);
    combo->addEntry("Fore & Back", 0x000001);
    combo->addEntry("Second", 0x000002);
    // This change is not notified, so Undo starts disabled. With the clipboard cleared, Paste is
    // disabled too.
    combo->setColor(0x000002);
    QGuiApplication::clipboard()->clear();

    auto menu = combo->createContextMenu();
    // The "&" in an entry name is doubled so the menu shows it as a character and not as a
    // mnemonic. The check mark sits on the entry holding the current colour.
    EXPECT_EQ(ActionTexts(*menu), QStringList({"Fore && Back", "Second", "-", "&Copy", "&Paste", "-", "&Undo"}));
    const auto actions = menu->actions();
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_FALSE(actions[4]->isEnabled());
    EXPECT_FALSE(actions[6]->isEnabled());

    actions[0]->trigger();
    EXPECT_EQ(combo->color(), 0x000001u);
    ASSERT_EQ(host.notifications.size(), 1u);
    actions[3]->trigger();
    EXPECT_EQ(ClipboardColor(), 0x000001u);

    // A menu is built anew each time, so this one reflects the copy and the notified change: Paste
    // and Undo are now enabled.
    menu = combo->createContextMenu();
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[4]->isEnabled());
    EXPECT_TRUE(menu->actions()[6]->isEnabled());
    menu->actions()[6]->trigger();
    EXPECT_EQ(combo->color(), 0x000002u);

    CColorCombo plain;
    // With no entries, the entry section and its separator are left out.
    EXPECT_EQ(ActionTexts(*plain.createContextMenu()), QStringList({"&Copy", "&Paste", "-", "&Undo"}));
}

TEST(ColorComboMenu, OpensAtTheMouseOrCentredForTheKeyboard)
{
    CHostWindow host;
    host.resize(300, 100);
    CColorCombo* combo = MakeCombo(&host);
    combo->setGeometry(10, 10, 200, 24);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    const struct Case
    {
        QContextMenuEvent::Reason reason;
        QPoint local;
        QPoint expectedLocal;
    } cases[] = {
        {QContextMenuEvent::Mouse, QPoint(30, 5), QPoint(30, 5)},
        {QContextMenuEvent::Keyboard, QPoint(0, 0), combo->rect().center()},
    };
    for (const Case& c : cases)
    {
        QPoint shownAt;
        QStringList texts;
        // The timer runs while the menu is open. It records the menu's position and texts, then
        // closes the menu so that sendEvent returns.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            {
                shownAt = menu->pos();
                texts = ActionTexts(*menu);
                menu->close();
            }
        });
        QContextMenuEvent event(c.reason, c.local, combo->mapToGlobal(c.local));
        QApplication::sendEvent(combo, &event);
        EXPECT_EQ(texts, QStringList({"&Copy", "&Paste", "-", "&Undo"}));
        // A mouse request opens the menu at its point. A keyboard request opens it at the combo's
        // centre, whatever point the event carries.
        EXPECT_EQ(shownAt, combo->mapToGlobal(c.expectedLocal));
    }
}

} // namespace
} // namespace orv

// vnkctl-demo: the font control and the colour combo in their styles, made by
// window class name and driven by messages as a host drives them. Notified
// colour changes are listed at the bottom.
//   vnkctl-demo [--open palette|system|colors]   opens a drop-down on that tab
#include "controls/ColorCombo.h"
#include "controls/VnkCtlInterfaces.h"
#include "controls/windowclass/WindowClass.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace orv
{
namespace
{

// One form row: its label, the combo's style bits and its first colour.
struct SComboRow
{
    const char* label;
    uint32_t style;
    OLE_COLOR color;
};

// Style values combine flags with OR, and the label shows each row's value. The second row starts
// on System(5), "Window Background" in the system table.
constexpr SComboRow kComboRows[] = {
    {"&Fore Color:", 0, 0x0000FF},
    {"&Background Color:", ccsSystemTab, kSystemColorFlag | 5},
    {"Custom text (0):", cctextCustom, 0x123456},
    {"Basic hex (1):", cctextBasicHex, 0x123456},
    {"Hex (2):", cctextHex, 0x123456},
    {"Decimal (3):", cctextDecimal, 0x123456},
    {"Web (4):", cctextWeb, 0x123456},
    {"No names (0x10):", ccsNoNames | cctextHex, 0x0000FF},
    {"Swatch only (0x20):", ccsSwatchOnly, 0x008000},
    {"No palette names (0x80):", ccsNoColorsTab | cctextDecimal, 0x00FF00},
    {"Wide swatch (0x200):", ccsWideSwatch, 0xFF0000},
};

// Every combo gets these as named entries. The last value carries the system flag, so a named
// entry can hold a system colour.
constexpr SNamedColor kEntries[] = {
    {"Critical Red", 0x0000FF},
    {"Soft Blue", 0xE0B070},
    {"Info Background", kSystemColorFlag | 24},
};

// The font control uses id 100 and the combos count up from here. The two disabled controls take
// the next two ids.
constexpr int kFirstComboId = 101;

class CDemoWindow : public QWidget, public IWindowMessageTarget
{
public:
    CDemoWindow()
    {
        setWindowTitle("Orvane controls");
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        layout->addLayout(form);

        // Built by class name through the registry, as a host would. The fields are parent, style
        // and id.
        QWidget* font = CreateWindowOfClass(kFontControlClass, {this, 0, 100});
        SFontDescription courier;
        courier.lfHeight = -13;
        courier.lfWeight = FW_BOLD;
        courier.lfItalic = 1;
        courier.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        // sizeof a string literal counts its terminator, so the face name is copied with its null.
        std::memcpy(courier.lfFaceName, u"Courier", sizeof(u"Courier"));
        // Sent as a message, not by calling setFontDescription, so the demo uses the same path a
        // host uses.
        orv::SendMessage(font, FCM_SETFONTDESCRIPTION, 0, reinterpret_cast<LPARAM>(&courier));
        form->addRow("F&ont:", font);

        int id = kFirstComboId;
        for (const SComboRow& row : kComboRows)
        {
            QWidget* combo = CreateWindowOfClass(kColorComboClass, {this, row.style, id++});
            for (const SNamedColor& named : kEntries)
            {
                // nameSize stays 0 because adding reads the name up to its terminator. const_cast
                // is needed only because the record's field is a non-const char*.
                SColorEntryA entry{const_cast<char*>(named.name), 0, named.color};
                orv::SendMessage(combo, CCM_ADDENTRY, 0, reinterpret_cast<LPARAM>(&entry));
            }
            // wParam 0 asks for no notification, so the starting colours do not appear in the log.
            orv::SendMessage(combo, CCM_SETCOLOR, 0, static_cast<LPARAM>(row.color));
            form->addRow(row.label, combo);
            // OpenOn finds combos by row position, so the push order must follow kComboRows.
            m_combos.push_back(combo);
        }
        // This combo gets no entries and no colour of its own, so it shows its default state
        // greyed.
        QWidget* disabled = CreateWindowOfClass(kColorComboClass, {this, 0, id});
        disabled->setEnabled(false);
        form->addRow("Disabled:", disabled);
        QWidget* disabledFont = CreateWindowOfClass(kFontControlClass, {this, 0, id + 1});
        orv::SendMessage(disabledFont, FCM_SETFONTDESCRIPTION, 0, reinterpret_cast<LPARAM>(&courier));
        disabledFont->setEnabled(false);
        form->addRow("Disabled font:", disabledFont);

        layout->addWidget(new QLabel("Notifications:"));
        m_log = new QListWidget;
        m_log->setMaximumHeight(90);
        layout->addWidget(m_log);
        resize(420, sizeHint().height());
    }

    // Combos report to their parent here. Only WM_NOTIFY is handled, and its lParam is read as
    // NMCOLORCOMBO. Both colours are shown as eight hex digits padded with zeros.
    LRESULT SendMessage(uint32_t msg, WPARAM, LPARAM lParam) override
    {
        if (msg != WM_NOTIFY)
            return 0;
        const auto* record = reinterpret_cast<const NMCOLORCOMBO*>(lParam);
        m_log->addItem(QString("id %1 code %2: 0x%3 -> 0x%4")
                           .arg(record->hdr.idFrom)
                           .arg(record->hdr.code)
                           .arg(record->oldColor, 8, 16, QChar('0'))
                           .arg(record->newColor, 8, 16, QChar('0')));
        m_log->scrollToBottom();
        return 0;
    }

    // Opens the drop-down of a combo whose colour sits on the given tab.
    void OpenOn(const QString& tab)
    {
        struct SOpen
        {
            const char* tab;
            size_t combo;
            OLE_COLOR color;
        };
        // Combo 0 is the first row, and combo 1 is the system-tab row. "colors" picks the value of
        // the "Soft Blue" entry, so that combo opens on its named-colours tab.
        constexpr SOpen kOpen[] = {
            {"palette", 0, 0x0000FF}, {"system", 1, kSystemColorFlag | 5}, {"colors", 1, 0xE0B070}};
        for (const SOpen& open : kOpen)
            if (tab == open.tab)
            {
                // The static_cast relies on the colour combo class factory making CColorCombo
                // widgets.
                auto* combo = static_cast<CColorCombo*>(m_combos[open.combo]);
                combo->setColor(open.color);
                combo->setFocus();
                combo->showPopup();
            }
    }

private:
    std::vector<QWidget*> m_combos;
    QListWidget* m_log = nullptr;
};

} // namespace
} // namespace orv

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orv::CDemoWindow window;
    window.show();
    const QStringList arguments = app.arguments();
    // "--open" without a following argument is ignored.
    const qsizetype open = arguments.indexOf("--open");
    if (open >= 0 && open + 1 < arguments.size())
        QTimer::singleShot(300, &window, [&] { window.OpenOn(arguments[open + 1]); });
    return app.exec();
}

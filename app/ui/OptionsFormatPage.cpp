// The Fonts and Colors page: element list, colour combos and font control.
#include "app/ui/OptionsFormatPage.h"

#include "controls/VnkCtlInterfaces.h"
#include "platform/qt/FontConversion.h"
#include "platform/qt/WindowClass.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace orv::ui
{
namespace
{

constexpr double kSourceCodePoints = 10.0;
constexpr int kBaseTextEntry = 1; // the editor's own text entry: the source code font
// Control ids of the two colour combos; SendMessage tells their notifications apart by idFrom.
constexpr int kForeId = 1;
constexpr int kBackId = 2;

struct SListFont
{
    const char* element;
    AppFont font;
};

// The three lists have fixed colours: only their fonts change here.
constexpr SListFont kListFonts[] = {
    {"ScanSet Tree", fontScanSetTree},
    {"Results List", fontResults},
    {"Token List", fontTokens},
};

// A window of the controls library's class, or an inert stand-in when the
// library is not loaded (the program does not start without it).
QWidget* MakeControl(const char* className, QWidget* parent, uint32_t style, int id)
{
    // Falls back to a plain QWidget, so m_fore, m_back and m_font are never null.
    QWidget* control = CreateWindowOfClass(className, {parent, style, id});
    return control ? control : new QWidget(parent);
}

} // namespace

// The source-code font comes first, then the application font three times.
std::array<QFont, appFontCount> DefaultFonts()
{
    QFont sourceCode(QStringLiteral("Courier"));
    sourceCode.setPointSizeF(kSourceCodePoints);
    sourceCode.setStyleHint(QFont::TypeWriter);
    return {sourceCode, QApplication::font(), QApplication::font(), QApplication::font()};
}

// scheme and fonts are the caller's objects and change as the user edits, which is why TakeValues
// does nothing. Each list item stores its scheme index under Qt::UserRole; names starting with '_'
// and failed lookups are skipped, so a row number need not equal the scheme index. A null scheme
// gives an empty list.
COptionsFormatPage::COptionsFormatPage(ComPtr<ILineEdColorScheme>& scheme, std::array<QFont, appFontCount>& fonts)
    : m_scheme(scheme), m_fonts(fonts), m_elements(new QListWidget),
      m_fore(MakeControl(kColorComboClass, this, 0x0100, kForeId)),
      m_back(MakeControl(kColorComboClass, this, 0x0100, kBackId)), m_font(MakeControl(kFontControlClass, this, 0, 0)),
      m_restore(new QPushButton(tr("Restore &Defaults")))
{
    int32_t count = 0;
    if (m_scheme)
        (void)m_scheme->get_Count(&count);
    for (int32_t index = 0; index < count; ++index)
    {
        std::string name;
        if (FAILED(m_scheme->get_ColorName(index, &name)) || name.starts_with('_'))
            continue;
        auto* item = new QListWidgetItem(ToQString(name), m_elements);
        item->setData(Qt::UserRole, index);
    }

    auto* layout = new QVBoxLayout(this);
    auto* elementLabel = new QLabel(tr("&Element:"));
    elementLabel->setBuddy(m_elements);
    layout->addWidget(elementLabel);
    layout->addWidget(m_elements);
    auto* form = new QFormLayout;
    form->addRow(tr("&Fore Color:"), m_fore);
    form->addRow(tr("&Background Color:"), m_back);
    form->addRow(tr("&Font:"), m_font);
    layout->addLayout(form);
    layout->addWidget(m_restore, 0, Qt::AlignRight);

    connect(m_elements, &QListWidget::currentRowChanged, this, &COptionsFormatPage::LoadElement);
    connect(m_restore, &QPushButton::clicked, this, &COptionsFormatPage::RestoreDefaults);
    // By name: the program does not link the controls library.
    if (m_font->metaObject()->indexOfSignal("fontChanged()") >= 0)
        connect(m_font, SIGNAL(fontChanged()), this, SLOT(OnFontChanged()));
    // If the row was already 0, or the list is empty, no currentRowChanged fires, so LoadElement
    // is called explicitly.
    m_elements->setCurrentRow(0);
    LoadElement();
}

// Returns the scheme index stored on the item, not the list row, or -1 with no selection.
int COptionsFormatPage::SelectedIndex() const
{
    const QListWidgetItem* item = m_elements->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Scheme entry 1 maps to the source-code font. Other elements are matched by displayed name, so
// "Results List" gives fontResults; anything else has no font slot.
std::optional<AppFont> COptionsFormatPage::SelectedFontSlot() const
{
    const int index = SelectedIndex();
    if (index == kBaseTextEntry)
        return fontSourceCode;
    const QString name = m_elements->currentItem() ? m_elements->currentItem()->text() : QString();
    const auto* slot = std::find_if(std::begin(kListFonts), std::end(kListFonts),
                                    [&](const SListFont& f) { return name == f.element; });
    return slot == std::end(kListFonts) ? std::nullopt : std::optional<AppFont>(slot->font);
}

// Returns early, leaving the controls as they were, when nothing is selected or a colour cannot be
// read. The three list elements have fixed colours, so only elements without a font slot, or the
// source-code entry, enable the colour combos.
void COptionsFormatPage::LoadElement()
{
    const int index = SelectedIndex();
    OLE_COLOR fore = 0;
    OLE_COLOR back = 0;
    if (index < 0 || !m_scheme || FAILED(m_scheme->get_ForeColor(index, &fore)) ||
        FAILED(m_scheme->get_BackColor(index, &back)))
        return;
    orv::SendMessage(m_fore, CCM_SETCOLOR, 0, static_cast<LPARAM>(fore));
    orv::SendMessage(m_back, CCM_SETCOLOR, 0, static_cast<LPARAM>(back));
    const auto slot = SelectedFontSlot();
    if (slot)
    {
        const orv::SFontDescription description = DescriptionFromFont(m_fonts[*slot]);
        orv::SendMessage(m_font, FCM_SETFONTDESCRIPTION, 0, reinterpret_cast<LPARAM>(&description));
    }
    const bool colours = !slot || *slot == fontSourceCode;
    m_fore->setEnabled(colours);
    m_back->setEnabled(colours);
    m_font->setEnabled(slot.has_value());
}

LRESULT COptionsFormatPage::SendMessage(uint32_t msg, WPARAM, LPARAM lParam)
{
    // The cast reads nothing; note is dereferenced only after msg is WM_NOTIFY and note is
    // non-null. The colour goes into whichever combo's id sent it, and the result is always 0.
    const auto* note = reinterpret_cast<const NMCOLORCOMBO*>(lParam);
    const int index = SelectedIndex();
    if (msg != WM_NOTIFY || !note || note->hdr.code != CCN_COLORCHANGED || index < 0 || !m_scheme)
        return 0;
    if (note->hdr.idFrom == kForeId)
        (void)m_scheme->put_ForeColor(index, note->newColor);
    else if (note->hdr.idFrom == kBackId)
        (void)m_scheme->put_BackColor(index, note->newColor);
    return 0;
}

// A zero reply to FCM_GETFONTDESCRIPTION leaves the font unchanged, as does an element without a
// font slot.
void COptionsFormatPage::OnFontChanged()
{
    const auto slot = SelectedFontSlot();
    orv::SFontDescription description;
    if (!slot || orv::SendMessage(m_font, FCM_GETFONTDESCRIPTION, 0, reinterpret_cast<LPARAM>(&description)) == 0)
        return;
    m_fonts[*slot] = FontFromDescription(description);
}

// Resets both the scheme and the fonts, then reloads the shown element so the controls match.
void COptionsFormatPage::RestoreDefaults()
{
    if (m_scheme)
        (void)m_scheme->RestoreDefaults();
    m_fonts = DefaultFonts();
    LoadElement();
}

} // namespace orv::ui

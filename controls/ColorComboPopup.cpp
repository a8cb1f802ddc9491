// Building the drop-down's pages and passing the user's choice to the combo.
#include "controls/ColorComboPopup.h"

#include "controls/ColorCombo.h"
#include "controls/ColorConversion.h"
#include "controls/ColorPaletteGrid.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv
{
namespace
{

// The side of each swatch icon, and the icon size of the lists.
constexpr int kSwatchSize = 14;
// A list's minimum height, in rows.
constexpr int kListRows = 9;

// A tab's title and the test of whether a style includes it. The constructor indexes kTabPages as
// 0, 1 and 2, so the order here is the tab order, and moving an entry changes which page gets
// which title.
struct STabPage
{
    const char* title;
    bool (*present)(uint32_t style);
};

// Palette and Colors are present unless their bit is set, while System needs its bit. For example,
// style 0 gives Palette and Colors, and 0x0140 (ccsSystemTab with ccsNoPaletteTab) gives System
// and Colors.
constexpr STabPage kTabPages[] = {
    {"Palette", [](uint32_t style) { return !(style & ccsNoPaletteTab); }},
    {"System", [](uint32_t style) { return (style & ccsSystemTab) != 0; }},
    {"Colors", [](uint32_t style) { return !(style & ccsNoColorsTab); }},
};

// The swatch is filled with the resolved colour, so system colours follow the palette. The outline
// is shrunk by one pixel so its right and bottom edges stay inside the pixmap.
QIcon SwatchIcon(OLE_COLOR color, const QPalette& palette)
{
    QPixmap pixmap(kSwatchSize, kSwatchSize);
    pixmap.fill(ColorFromOle(color, palette));
    QPainter painter(&pixmap);
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

std::vector<SColorEntry> SystemEntries()
{
    std::vector<SColorEntry> entries;
    for (const SNamedColor& color : SystemColors())
        entries.push_back({color.name, color.color});
    return entries;
}

std::vector<SColorEntry> NamedEntries(const CColorComboModel& model)
{
    std::vector<SColorEntry> entries;
    for (size_t i = 0; i < model.EntryCount(); ++i)
        entries.push_back(*model.Entry(i));
    return entries;
}

} // namespace

// Uses the same tests as the constructor, so the titles match the pages it builds.
QStringList CColorComboPopup::TabTitles(uint32_t style)
{
    QStringList titles;
    for (const STabPage& page : kTabPages)
        if (page.present(style))
            titles << page.title;
    return titles;
}

// WA_DeleteOnClose makes close() dispose of the popup, which also nulls the combo's QPointer to
// it.
CColorComboPopup::CColorComboPopup(CColorCombo& combo) : QFrame(&combo, Qt::Popup), m_combo(combo)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);

    // The style and colours are read once, so later changes to the combo reach only a popup built
    // afterwards.
    const uint32_t style = combo.comboStyle();
    const CColorComboModel& model = combo.model();
    if (kTabPages[0].present(style))
    {
        m_grid = new CColorPaletteGrid(model.CustomColors());
        m_tabs->addTab(m_grid, kTabPages[0].title);
        connect(m_grid, &CColorPaletteGrid::colorPicked, this, &CColorComboPopup::Pick);
        connect(m_grid, &CColorPaletteGrid::colorChosen, this, &CColorComboPopup::Choose);
        connect(m_grid, &CColorPaletteGrid::cancelled, this, &QWidget::close);
        m_customButton = new QPushButton(tr("&Define Custom Color..."), this);
        layout->addWidget(m_customButton);
        // A selected custom cell gives its slot, for example cell 50 gives slot 2, since custom
        // cells start at 48. Any other cell leaves the choice to the combo. The combo reference is
        // taken before close(), so the dialog opens after the drop-down is gone.
        connect(m_customButton, &QPushButton::clicked, this, [this] {
            const int cell = m_grid->selectedCell();
            const auto slot = cell >= CColorPaletteGrid::kFirstCustomCell
                                  ? std::optional<size_t>(cell - CColorPaletteGrid::kFirstCustomCell)
                                  : std::nullopt;
            CColorCombo& owner = m_combo;
            close();
            owner.defineCustomColor(slot);
        });
    }
    if (kTabPages[1].present(style))
        m_system = AddList(kTabPages[1].title, SystemEntries());
    if (kTabPages[2].present(style))
        m_colors = AddList(kTabPages[2].title, NamedEntries(model));
    SelectFirstTabHolding(model.Color());
}

QListWidget* CColorComboPopup::AddList(const QString& title, const std::vector<SColorEntry>& entries)
{
    // The list has no parent until addTab adopts it.
    auto* list = new QListWidget;
    list->setIconSize(QSize(kSwatchSize, kSwatchSize));
    for (const SColorEntry& entry : entries)
    {
        auto* item = new QListWidgetItem(SwatchIcon(entry.color, palette()), QString::fromStdString(entry.name), list);
        // Each item stores the OLE_COLOR itself, not the resolved colour, so picking a system
        // entry sets the system value.
        item->setData(Qt::UserRole, QVariant::fromValue(entry.color));
    }
    // An empty list gives a row height of -1, which the max turns into 0. A 16-pixel row gives
    // 144.
    list->setMinimumHeight(std::max(list->sizeHintForRow(0), 0) * kListRows);
    m_tabs->addTab(list, title);
    // Clicks and activation (Enter or a double click) both choose. A double click fires both
    // signals, and Choose's visibility check drops the second.
    const auto choose = [this](QListWidgetItem* item) { Choose(item->data(Qt::UserRole).value<OLE_COLOR>()); };
    connect(list, &QListWidget::itemClicked, this, choose);
    connect(list, &QListWidget::itemActivated, this, choose);
    return list;
}

void CColorComboPopup::SelectFirstTabHolding(OLE_COLOR color)
{
    // Checks the grid first, then System, then Colors. Every page that holds the colour gets it
    // selected, but the first one found is the tab shown. With no match, the first tab is shown.
    // With no tabs at all, nothing gets focus.
    int first = -1;
    if (m_grid)
        if (const int cell = m_grid->cellOf(color); cell >= 0)
        {
            m_grid->setSelectedCell(cell);
            first = m_tabs->indexOf(m_grid);
        }
    for (QListWidget* list : {m_system, m_colors})
        for (int row = 0; list && row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).value<OLE_COLOR>() == color)
            {
                list->setCurrentRow(row);
                if (first < 0)
                    first = m_tabs->indexOf(list);
                break;
            }
    m_tabs->setCurrentIndex(std::max(first, 0));
    if (QWidget* page = m_tabs->currentWidget())
        page->setFocus();
}

void CColorComboPopup::Pick(OLE_COLOR color)
{
    // Keeps the popup open and notifies, so each arrow step reaches the parent and becomes
    // undoable.
    m_combo.setColor(color, true);
}

void CColorComboPopup::Choose(OLE_COLOR color)
{
    if (!isVisible())
        return; // a double click chooses once
    // The popup closes before the colour is set.
    close();
    m_combo.setColor(color, true);
}

void CColorComboPopup::keyPressEvent(QKeyEvent* event)
{
    // Escape closes without restoring anything, so colours already applied by arrow keys stay.
    if (event->key() == Qt::Key_Escape)
        return void(close());
    QFrame::keyPressEvent(event);
}

} // namespace orv

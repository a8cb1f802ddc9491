// The options page.
#include "setup/ui/OptionsPage.h"

#include "setup/ArchiveFormat.h"
#include "setup/DiskSpace.h"
#include "setup/Installer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <set>

namespace orv::setup::ui
{
namespace
{

// Per-item data: the component id links a box back to its component, and the description is shown
// beside the tree.
constexpr int kIdRole = Qt::UserRole;
constexpr int kDescriptionRole = Qt::UserRole + 1;

// Kilobytes as the page shows them, "%lldK".
QString Kilobytes(uint64_t bytes)
{
    // Rounds up to whole kilobytes: 0 gives "0K", 1024 gives "1K", 1025 gives "2K".
    return QString::asprintf("%lldK", static_cast<long long>((bytes + 1023) / 1024));
}

// Visits an item and then all its descendants, depth first.
void ForEachItem(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& fn)
{
    fn(item);
    for (int i = 0; i < item->childCount(); ++i)
        ForEachItem(item->child(i), fn);
}

} // namespace

COptionsPage::COptionsPage(CSetupWizard& wizard)
    : CSetupPage(wizard, "Select Options", "Select the options you wish to install")
{
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("components"));
    m_tree->setHeaderHidden(true);
    m_description = new QLabel;
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_space = new QLabel;
    m_space->setObjectName(QStringLiteral("space"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_tree, 3);
    row->addWidget(m_description, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_space);
    // itemChanged also fires when a check box changes. Code here that sets boxes itself blocks the
    // tree's signals, so Changed is not called again from inside.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { Changed(item); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_description->setText(item ? item->data(0, kDescriptionRole).toString() : QString());
    });
}

void COptionsPage::initializePage()
{
    // The tree is built on the first visit only; later visits just refresh the boxes and space
    // from the installer.
    if (m_tree->topLevelItemCount() == 0)
        Fill();
    ShowChoice();
}

void COptionsPage::Fill()
{
    // Blocked so that creating items and setting their flags does not call Changed.
    QSignalBlocker quiet(m_tree);
    std::map<const CComponent*, QTreeWidgetItem*> items;
    ForEachComponent(Installer().Config().components, [&](const CComponent& c) {
        if (!(c.flags & kComponentShown))
            return;
        // An item goes under the item of its parent component. A component whose parent has no
        // item yet, because it is hidden or not yet visited, becomes a top-level item.
        auto parent = items.find(c.parent);
        auto* item = parent != items.end() ? new QTreeWidgetItem(parent->second) : new QTreeWidgetItem(m_tree);
        item->setText(0, Wizard().Expand(c.name.empty() ? c.id : c.name));
        item->setData(0, kIdRole, QString::fromStdString(c.id));
        item->setData(0, kDescriptionRole, Wizard().Expand(c.description));
        // Always installed: shown checked, and the box does not change.
        item->setFlags(c.flags & kComponentAlways ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                  : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Keyed by the component's address, so children find their parent item through c.parent.
        items[&c] = item;
    });
    m_tree->expandAll();
    if (m_tree->topLevelItemCount() > 0)
    {
        // Describes the first item, since currentItemChanged is blocked during the fill.
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
        m_description->setText(m_tree->topLevelItem(0)->data(0, kDescriptionRole).toString());
    }
}

void COptionsPage::Changed(QTreeWidgetItem* changed)
{
    // Unchecking a component unchecks the components below it.
    if (changed->checkState(0) == Qt::Unchecked)
    {
        QSignalBlocker quiet(m_tree);
        ForEachItem(changed, [](QTreeWidgetItem* item) { item->setCheckState(0, Qt::Unchecked); });
    }
    // The ids sent are every box checked after the cascade, at every depth.
    std::vector<std::string> ids;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        ForEachItem(m_tree->topLevelItem(i), [&](QTreeWidgetItem* item) {
            if (item->checkState(0) == Qt::Checked)
                ids.push_back(item->data(0, kIdRole).toString().toStdString());
        });
    // The boxes are then set from the installer's resulting selection, not from the clicks
    // themselves.
    Installer().SelectComponents(ids, true);
    ShowChoice();
}

void COptionsPage::ShowChoice()
{
    std::set<std::string> chosen;
    for (const CComponent* c : Installer().SelectedComponents())
        chosen.insert(c->id);
    {
        // Blocked because setCheckState would otherwise emit itemChanged and call Changed again.
        QSignalBlocker quiet(m_tree);
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            ForEachItem(m_tree->topLevelItem(i), [&](QTreeWidgetItem* item) {
                // A box is checked exactly when its id is among the selected components, including
                // always-installed ones.
                const bool on = chosen.count(item->data(0, kIdRole).toString().toStdString()) > 0;
                item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            });
    }
    QString table = QStringLiteral("<table>");
    // One table row for each entry SpaceRequired returns. The mount name is HTML-escaped because
    // the label renders the table as rich text.
    for (const CDiskSpace& space : SpaceRequired(Installer()))
        table += QStringLiteral("<tr><td>Space required on %1</td><td align=right>&nbsp;&nbsp;%2</td>"
                                "<td>&nbsp;&nbsp;&nbsp;Space available</td><td align=right>&nbsp;&nbsp;%3</td></tr>")
                     .arg(QString::fromStdString(space.mount).toHtmlEscaped(), Kilobytes(space.required),
                          Kilobytes(space.available));
    m_space->setText(table + QStringLiteral("</table>"));
}

} // namespace orv::setup::ui

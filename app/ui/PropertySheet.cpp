// The shared frame of the properties dialogs.
#include "app/ui/PropertySheet.h"

#include "app/ui/DialogHelp.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace orv::ui
{

// Builds the common properties dialog: a tab widget of pages above an OK/Cancel button box, with
// OK routed through the subclass's Apply so that a failed check keeps the dialog open. On first
// show it installs the help topic once, then moves the focus from the tab bar to the first
// enabled, Tab-focusable control of the front page. Free helpers convert between std::string and
// QString as UTF-8, and TakeText writes an edited text back only when it differs from what was
// shown.
CPropertySheet::CPropertySheet(const QString& title, QWidget* parent)
    : QDialog(parent), m_pages(new QTabWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(title);
    m_pages->setObjectName("pages");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
}

void CPropertySheet::AddPage(QWidget* page, const QString& title)
{
    m_pages->addTab(page, title);
}

void CPropertySheet::ShowPage(QWidget* page)
{
    m_pages->setCurrentWidget(page);
}

void CPropertySheet::accept()
{
    if (Apply())
        QDialog::accept();
}

void CPropertySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // std::exchange clears the topic, so later shows do not install the help a second time.
    if (m_helpTopic)
        InstallDialogHelp(*this, std::exchange(m_helpTopic, nullptr));
    QWidget* page = m_pages->currentWidget();
    // With no page, or with the focus already inside the front page, the focus is left where it
    // is.
    if (!page || page->isAncestorOf(focusWidget()))
        return;
    // Walks the focus chain once round, starting after the page and stopping when it comes back to
    // it; the first enabled descendant that accepts Tab focus takes the focus.
    for (QWidget* next = page->nextInFocusChain(); next != page; next = next->nextInFocusChain())
        if (page->isAncestorOf(next) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))
        {
            next->setFocus();
            return;
        }
}

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ToStdString(const QString& text)
{
    return text.toStdString();
}

void TakeText(std::string& field, const QString& shown, const QString& edited)
{
    // Comparing against the shown text rather than the field keeps bytes that would not survive a
    // UTF-8 round trip when the user left the text alone.
    if (shown != edited)
        field = ToStdString(edited);
}

} // namespace orv::ui

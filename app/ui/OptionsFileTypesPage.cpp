// The File Types page: the ignored extensions, and the file types as the
// file type table holds them.
#include "app/ui/OptionsFileTypesPage.h"

#include "app/Application.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv::ui
{

COptionsFileTypesPage::COptionsFileTypesPage(std::string& typesToExclude)
    : m_typesToExclude(typesToExclude), m_ignore(new QLineEdit(ToQString(typesToExclude)))
{
    auto* layout = new QVBoxLayout(this);
    auto* types = new QTreeWidget;
    types->setObjectName("fileTypes");
    m_ignore->setObjectName("ignoreFileTypes");
    types->setHeaderLabels({tr("File Type"), tr("Extensions"), tr("Comments"), tr("Tab Size")});
    types->setRootIsDecorated(false);
    if (const CApplication* app = CApplication::Current())
        for (const CFileType& type : app->FileTypes().Types())
            new QTreeWidgetItem(types, {ToQString(type.Name()), ToQString(type.Extensions()),
                                        ToQString(type.StartComment() + " " + type.EndComment()),
                                        QString::number(type.TabSize())});
    for (int column = 0; column < types->columnCount(); ++column)
        types->resizeColumnToContents(column);
    layout->addWidget(types);
    auto* label = new QLabel(tr("&Ignore files with these extensions:"));
    label->setBuddy(m_ignore);
    layout->addWidget(label);
    layout->addWidget(m_ignore);
}

void COptionsFileTypesPage::TakeValues()
{
    TakeText(m_typesToExclude, m_ignore->text());
}

} // namespace orv::ui

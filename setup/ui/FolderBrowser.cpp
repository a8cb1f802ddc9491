// The folder tree over the file system, folders only.
#include "setup/ui/FolderBrowser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

namespace orv::setup::ui
{

// Nothing here creates a folder. Chosen() only builds the path from the selected folder and
// newFolder.
CFolderBrowser::CFolderBrowser(const QString& current, const QString& newFolder, QWidget* parent)
    : QDialog(parent), m_newFolder(newFolder)
{
    setWindowTitle(QStringLiteral("Select Target Folder:"));
    m_model = new QFileSystemModel(this);
    // Only directories are listed, and "." and ".." are left out, so each node is a real
    // subfolder.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QStringLiteral("/"));
    m_tree = new QTreeView;
    m_tree->setObjectName(QStringLiteral("folders"));
    m_tree->setModel(m_model);
    // Every column after the first (the name) is hidden, which leaves a plain tree of folder
    // names.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();
    // Start at the nearest existing folder of what was typed.
    QString start = current;
    // Walks up through parent paths until one is an existing directory. For example,
    // "/opt/app/sub" where only "/opt" exists selects "/opt".
    while (!start.isEmpty() && !QFileInfo(start).isDir())
        start = QFileInfo(start).path();
    // An empty start (nothing typed) opens the tree at the home folder instead.
    const QModelIndex at = m_model->index(start.isEmpty() ? QDir::homePath() : start);
    m_tree->setCurrentIndex(at);
    m_tree->scrollTo(at);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select where to create new folder '%1'").arg(newFolder)));
    layout->addWidget(m_tree);
    layout->addWidget(buttons);
    resize(420, 460);
}

QString CFolderBrowser::Chosen() const
{
    // Appends the new folder's name to the selected folder. With "/opt" selected and newFolder
    // "App", the result is "/opt/App".
    return QDir(m_model->filePath(m_tree->currentIndex())).filePath(m_newFolder);
}

} // namespace orv::setup::ui

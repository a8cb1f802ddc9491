// The folder tree of the destination page's Browse: the user picks the folder in which the
// product's own folder is to be made.
#pragma once

#include <QDialog>

class QFileSystemModel;
class QTreeView;

namespace orv::setup::ui
{

class CFolderBrowser : public QDialog
{
public:
    // current: the folder typed so far; newFolder: the name of the folder to make.
    CFolderBrowser(const QString& current, const QString& newFolder, QWidget* parent = nullptr);
    // The chosen folder with the new folder's name appended.
    [[nodiscard]] QString Chosen() const;

private:
    QString m_newFolder;
    QFileSystemModel* m_model;
    QTreeView* m_tree;
};

} // namespace orv::setup::ui

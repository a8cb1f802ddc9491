// The New File Type dialog: a name, and the type to start from ("<blank>"
// for a new record).
#pragma once

#include "filetypes/FileType.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;

namespace orv::ui
{

class CNewFileTypeDialog : public QDialog
{
    Q_OBJECT

public:
    CNewFileTypeDialog(const std::vector<CFileType>& types, uint32_t defaultTabSize, QWidget* parent = nullptr);

    // The new record, once the dialog was accepted.
    [[nodiscard]] const std::optional<CFileType>& Result() const { return m_result; }
    [[nodiscard]] QLineEdit& NameEdit() const { return *m_name; }
    [[nodiscard]] QListWidget& BaseList() const { return *m_base; }

    void accept() override;

private:
    const std::vector<CFileType>& m_types;
    uint32_t m_defaultTabSize;
    QLineEdit* m_name;
    QListWidget* m_base;
    std::optional<CFileType> m_result;
};

} // namespace orv::ui

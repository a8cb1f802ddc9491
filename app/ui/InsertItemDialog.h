// CInsertItemDialog: lets the user pick the kind of a new scan item from the
// classes of the scan item category.
#pragma once

#include "documents/ComponentUi.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace orv::ui
{

class CInsertItemDialog : public QDialog
{
public:
    CInsertItemDialog(const std::string& title, const std::string& label, const std::vector<SClassChoice>& classes,
                      QWidget* parent = nullptr);

    // Shows the choice modally; the index of the class chosen, nullopt for Cancel.
    static std::optional<size_t> Choose(QWidget* parent, const std::string& title, const std::string& label,
                                        const std::vector<SClassChoice>& classes);

    [[nodiscard]] std::optional<size_t> Chosen() const;

private:
    QListWidget* m_list;
};

} // namespace orv::ui

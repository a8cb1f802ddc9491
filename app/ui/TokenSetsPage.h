// CTokenSetsPage: the Tokens page of the ScanSet Properties and Scan Settings
// sheets - the common TokenSets and the ScanSet's own references, each with a
// check box, missing files marked, and Browse to add a file.
#pragma once

#include "documents/ProjectDoc.h"

#include <QWidget>

#include <vector>

class QListWidget;
class QListWidgetItem;

namespace orv::ui
{

class CTokenSetsPage : public QWidget
{
    Q_OBJECT

public:
    // Lists what the document offers (BuildTokenSetChoices).
    explicit CTokenSetsPage(CProjectDoc& document, QWidget* parent = nullptr);

    // The references with the check marks as the user left them.
    [[nodiscard]] const std::vector<STokenSetChoice>& Choices();
    // Checks the file's entry, adding one when the list has none: what
    // Browse does with the file chosen.
    void AddFile(const std::string& path);

private:
    void AddRow(const STokenSetChoice& choice);
    void Browse();

    CProjectDoc& m_document;
    std::vector<STokenSetChoice> m_choices;
    QListWidget* m_list;
};

} // namespace orv::ui

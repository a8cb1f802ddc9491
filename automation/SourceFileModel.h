// What the SourceFileDocument object reads of a source file document, which
// lives with the program (app/) rather than the model.
#pragma once

#include "lineeditor/LineEdInterfaces.h"
#include "platform/ComPtr.h"

#include <memory>

namespace orv
{

class CResults;
class CScanItem;

class ISourceFileModel
{
public:
    virtual ~ISourceFileModel() = default;
    [[nodiscard]] virtual std::shared_ptr<CResults> ResultsForAutomation() const = 0;
    [[nodiscard]] virtual std::shared_ptr<CScanItem> ScanItemForAutomation() const = 0;
    [[nodiscard]] virtual ComPtr<ILineEdDocument> EditorDocument() const = 0;
};

} // namespace orv

// The system clipboard and drag data as the documents' IClipboard: each
// private format travels as the MIME type "application/x-orvane-<name>".
#pragma once

#include "documents/ClipboardPayload.h"

#include <QString>

class QMimeData;

namespace orv::ui
{

// "Orvane Scan Item" -> "application/x-orvane-orvane-scan-item".
[[nodiscard]] QString MimeTypeOf(const std::string& format);

// Reads and writes one QMimeData (drag data), or the application clipboard when none is given.
class CQtClipboard final : public IClipboard
{
public:
    CQtClipboard() = default;
    explicit CQtClipboard(QMimeData* data) : m_data(data) {}

    void SetData(const std::string& format, std::string bytes) override;
    [[nodiscard]] std::optional<std::string> GetData(const std::string& format) const override;

private:
    QMimeData* m_data = nullptr;
};

} // namespace orv::ui

// Private formats on the Qt clipboard and in drag data.
#include "app/ui/QtClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace orv::ui
{

// Maps private format names to MIME types, and stores or reads their bytes in a given QMimeData or
// on the application clipboard. The MIME name is the format lowercased, with spaces turned into
// hyphens, under a fixed prefix.
QString MimeTypeOf(const std::string& format)
{
    QString name = QString::fromStdString(format).toLower();
    name.replace(' ', '-');
    return QStringLiteral("application/x-orvane-") + name;
}

void CQtClipboard::SetData(const std::string& format, std::string bytes)
{
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // With drag data, each format is added to the same QMimeData. On the clipboard, each SetData
    // installs a new QMimeData, which replaces everything the clipboard held, including other
    // formats.
    if (m_data)
    {
        m_data->setData(MimeTypeOf(format), data);
        return;
    }
    auto* mime = new QMimeData;
    mime->setData(MimeTypeOf(format), data);
    QApplication::clipboard()->setMimeData(mime);
}

std::optional<std::string> CQtClipboard::GetData(const std::string& format) const
{
    const QMimeData* mime = m_data ? m_data : QApplication::clipboard()->mimeData();
    // Missing clipboard data and an absent format both give nullopt rather than empty bytes.
    if (!mime || !mime->hasFormat(MimeTypeOf(format)))
        return std::nullopt;
    const QByteArray data = mime->data(MimeTypeOf(format));
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

} // namespace orv::ui

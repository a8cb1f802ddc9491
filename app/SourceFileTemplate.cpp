// Opening source files from results, from scan items and from automation.
#include "app/SourceFileTemplate.h"

#include "app/AppStrings.h"
#include "app/Application.h"
#include "automation/AutoObject.h"
#include "platform/Files.h"
#include "platform/Prompt.h"

#include <strings.h>

namespace orv
{

// Open documents are matched by a case-insensitive comparison of path strings, so the same file
// named with different letter case reuses the first matching document.
CSourceFileTemplate::SOpenResult CSourceFileTemplate::Open(const std::filesystem::path& path,
                                                           const std::shared_ptr<CResults>& results,
                                                           const std::shared_ptr<CScanItem>& item, OpenCaller caller)
{
    const bool automation = caller == OpenCaller::automation;
    const std::string name = path.string();
    for (const auto& open : m_documents)
        if (::strcasecmp(open->Path().c_str(), path.c_str()) == 0)
        {
            // For an open document, AttachResults returning true means the file is newer than the
            // results: the document is neither shown nor changed, and the caller gets only
            // `modified` so it can offer a rescan.
            if (results && open->AttachResults(results, false, automation))
            {
                if (automation)
                    RaiseAutomationError(idsAutoModifiedSinceScan, name);
                return {nullptr, true};
            }
            if (showDocument)
                showDocument(*open);
            return {open.get(), false};
        }

    // The results' own file type takes precedence; otherwise the type is looked up by file name in
    // the program's table.
    const CFileType* type = results && results->FileType() ? results->FileType() : m_app.FileTypes().FindForFile(name);
    if (!type)
    {
        if (automation)
            RaiseAutomationError(idsAutoUnknownFileType, name);
        Prompt(FormatText(AppText(idsSourceUnknownFileType), name), MB_OK | MB_ICONINFORMATION);
        return {};
    }
    // A file with no readable write time also counts as modified, because an empty optional never
    // equals the results' time.
    if (results && GetLastWriteTime(path) != std::optional<int64_t>(results->FileTime()))
    {
        if (automation)
            RaiseAutomationError(idsAutoModifiedSinceScan, name);
        return {nullptr, true};
    }
    // The application is passed as the new document's host.
    auto document = std::make_unique<CSourceFileDoc>(m_app);
    try
    {
        // Open throws when the file or the editor document cannot be made, so only documents that
        // opened are added to `m_documents`; a failed one is destroyed here.
        document->Open(path, results, item);
    }
    catch (const CException& error)
    {
        if (automation)
            RaiseAutomationError(idsAutoOpenFailed, name);
        Prompt(error.what(), MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    m_documents.push_back(std::move(document));
    CSourceFileDoc& opened = *m_documents.back();
    if (showDocument)
        showDocument(opened);
    return {&opened, false};
}

void CSourceFileTemplate::Close(CSourceFileDoc* document)
{
    // Erasing the owning pointer destroys the document, so the caller's pointer is dangling
    // afterwards; an unknown pointer changes nothing.
    std::erase_if(m_documents, [&](const auto& open) { return open.get() == document; });
}

} // namespace orv

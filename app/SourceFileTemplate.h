// CSourceFileTemplate: the rules for opening a source file with its results -
// reuse of an open document, the file type, the time of the scan - as
// questions for the user or, from automation, as the program's own errors.
#pragma once

#include "app/SourceFileDoc.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace orv
{

class CApplication;
class CScanItem;

enum class OpenCaller
{
    user,
    automation, // every refusal is thrown as CComError
};

class CSourceFileTemplate
{
public:
    explicit CSourceFileTemplate(CApplication& app) : m_app(app) {}
    CSourceFileTemplate(const CSourceFileTemplate&) = delete;
    CSourceFileTemplate& operator=(const CSourceFileTemplate&) = delete;

    struct SOpenResult
    {
        CSourceFileDoc* document = nullptr;
        // The file changed since the results were made: the caller offers a rescan.
        bool modified = false;
    };
    // results may be null (a plain open); item is the results' scan item.
    [[nodiscard]] SOpenResult Open(const std::filesystem::path& path, const std::shared_ptr<CResults>& results,
                                   const std::shared_ptr<CScanItem>& item, OpenCaller caller);

    [[nodiscard]] const std::vector<std::unique_ptr<CSourceFileDoc>>& Documents() const { return m_documents; }
    void Close(CSourceFileDoc* document);

    // Shows each document an Open returns, new or already open, in its window
    // (the desktop program's); without it documents stay windowless.
    std::function<void(CSourceFileDoc&)> showDocument;

private:
    CApplication& m_app;
    std::vector<std::unique_ptr<CSourceFileDoc>> m_documents;
};

} // namespace orv

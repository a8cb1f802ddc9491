// CDocument: views, modified flag, title, loading and atomic saving.
#include "documents/Document.h"

#include "documents/ObjectStream.h"
#include "documents/TokenStrings.h"
#include "platform/AtomicFile.h"
#include "platform/Prompt.h"

#include <algorithm>

namespace orv
{

namespace
{
std::vector<IDocumentLifetimeObserver*>& LifetimeObservers()
{
    // A function-local static exists before its first use, whatever order static objects are
    // initialised in.
    static std::vector<IDocumentLifetimeObserver*> observers;
    return observers;
}
} // namespace

void AddDocumentLifetimeObserver(IDocumentLifetimeObserver* observer)
{
    LifetimeObservers().push_back(observer);
}

void RemoveDocumentLifetimeObserver(IDocumentLifetimeObserver* observer)
{
    auto& observers = LifetimeObservers();
    // Every entry for the observer is removed. Removing an observer that is not in the list does
    // nothing.
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

CDocument::CDocument() : m_title(TokenText(idsDocumentUntitled))
{
    // This iterates a copy, so an observer may add or remove observers while it is being told. It
    // runs in the base constructor, so the derived document does not exist yet.
    for (IDocumentLifetimeObserver* observer : std::vector(LifetimeObservers()))
        observer->OnDocumentCreated(*this);
}

CDocument::~CDocument()
{
    for (IDocumentLifetimeObserver* observer : std::vector(LifetimeObservers()))
        observer->OnDocumentDestroyed(*this);
}

void CDocument::AddView(IDocumentView& view)
{
    // Adding a view that is already attached changes nothing, so it is told of each update only
    // once.
    if (std::find(m_views.begin(), m_views.end(), &view) == m_views.end())
        m_views.push_back(&view);
}

void CDocument::RemoveView(IDocumentView& view)
{
    std::erase(m_views, &view);
}

void CDocument::UpdateAllViews(IDocumentView* sender, int hint, const void* object)
{
    // A view may close itself while it updates; walk a copy.
    const std::vector<IDocumentView*> views = m_views;
    // Views are told in the order they were attached. The sender is skipped.
    for (IDocumentView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, object);
}

void CDocument::SetPath(const std::filesystem::path& path)
{
    m_path = path;
    m_title = path.filename().string();
}

void CDocument::New()
{
    // Contents, history, path and title go back to the untitled state before every view is told
    // with hintDocumentAll.
    DeleteContents();
    m_undo.Clear();
    m_path.clear();
    m_title = TokenText(idsDocumentUntitled);
    m_modified = false;
    UpdateAllViews(nullptr);
}

void CDocument::LoadFrom(IByteSource& source)
{
    // Contents and history are cleared before reading. If reading fails, contents are cleared
    // again and the exception goes on to the caller.
    DeleteContents();
    m_undo.Clear();
    try
    {
        CObjectStream stream(source, this);
        Serialize(stream);
    }
    catch (...)
    {
        DeleteContents();
        throw;
    }
    // This is reached only after Serialize succeeded. Load sets path and title afterwards, while
    // LoadBytes leaves them as they were.
    m_modified = false;
    UpdateAllViews(nullptr);
}

void CDocument::Load(const std::filesystem::path& path)
{
    CFileSource source(path);
    LoadFrom(source);
    // The path is set only after a successful load, so a failed load keeps the old path and title.
    SetPath(path);
}

void CDocument::LoadBytes(std::string_view bytes)
{
    CMemorySource source(bytes);
    LoadFrom(source);
}

std::string CDocument::StoredBytes()
{
    CMemorySink sink;
    CObjectStream stream(sink, this);
    Serialize(stream);
    stream.Flush();
    return sink.Take();
}

void CDocument::Save(const std::filesystem::path& path)
{
    // All bytes are produced before the file is written. If storing throws, the path and the
    // modified flag stay as they were.
    WriteFileAtomically(path, StoredBytes());
    SetPath(path);
    m_modified = false;
}

bool CDocument::SaveModified(const std::function<std::optional<std::filesystem::path>()>& choosePath)
{
    if (!m_modified)
        return true;
    // Any answer other than Yes or No, Cancel included, returns false and keeps the document open.
    switch (Prompt(FormatTokenText(idsDocumentSaveChanges, m_title), MB_YESNOCANCEL | MB_ICONEXCLAMATION))
    {
    case IDNO:
        return true;
    case IDYES:
        break;
    default:
        return false;
    }
    std::optional<std::filesystem::path> path = m_path;
    // A document that was never saved asks choosePath. A missing callback or a cancelled choice
    // returns false.
    if (m_path.empty())
        path = choosePath ? choosePath() : std::nullopt;
    if (!path)
        return false;
    try
    {
        Save(*path);
        return true;
    }
    catch (const CException& e)
    {
        // A save error is shown and the close stops. Exceptions not derived from CException
        // propagate.
        Prompt(e.what(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}

} // namespace orv

// The document/view core: a document with its views and update hints, the
// modified flag, title and path, the save-changes question and atomic saving.
#pragma once

#include "documents/UndoHistory.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv
{

class CDocument;
class CObjectStream;
class IByteSource;

// A view of a document. The hint says what changed; object points at the
// changed item when the hint names one (its type follows from the hint).
class IDocumentView
{
public:
    virtual ~IDocumentView() = default;
    virtual void OnUpdate(IDocumentView* sender, int hint, const void* object) = 0;
};

// Told when any document is constructed (before its derived part exists) and
// when it is destroyed: the application's list of open documents and the
// automation wrappers follow documents this way.
class IDocumentLifetimeObserver
{
public:
    virtual ~IDocumentLifetimeObserver() = default;
    virtual void OnDocumentCreated(CDocument& document) = 0;
    virtual void OnDocumentDestroyed(CDocument& document) = 0;
};

// Observers are called in the order added; add and remove on the UI thread.
void AddDocumentLifetimeObserver(IDocumentLifetimeObserver* observer);
void RemoveDocumentLifetimeObserver(IDocumentLifetimeObserver* observer);

enum DocumentHint : int
{
    hintDocumentAll = 0,      // everything may have changed (new, loaded)
    hintDocumentFirstOwn = 1, // documents number their own hints from here
    hintFontsChanged = 1001,  // the program's fonts or colours changed: views take them again
};

class CDocument
{
public:
    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    void AddView(IDocumentView& view);
    void RemoveView(IDocumentView& view);
    [[nodiscard]] const std::vector<IDocumentView*>& Views() const { return m_views; }
    // Tells every view but the sender.
    void UpdateAllViews(IDocumentView* sender, int hint = hintDocumentAll, const void* object = nullptr);

    [[nodiscard]] bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }
    // The file name of the path, or "Untitled" before the first save.
    [[nodiscard]] const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    void SetPath(const std::filesystem::path& path);

    [[nodiscard]] CUndoHistory& Undo() { return m_undo; }

    // Empties the document to its defaults, forgets its path and history.
    void New();
    // Replaces the content with the file's. Throws CStreamException or
    // CFileException; a document whose load failed is left empty and must be discarded.
    virtual void Load(const std::filesystem::path& path);
    // Writes the whole document to a temp file and renames it over the path,
    // so a failed save leaves the previous file as it was. Throws CException.
    virtual void Save(const std::filesystem::path& path);
    // The bytes of the stored form.
    [[nodiscard]] std::string StoredBytes();
    void LoadBytes(std::string_view bytes);

    // Asks "Save changes to <title>?" when modified: Yes saves (to Path(), or to
    // what choosePath gives for a new document), No discards, Cancel keeps the
    // document open. Returns whether the caller may go on closing it.
    [[nodiscard]] bool SaveModified(const std::function<std::optional<std::filesystem::path>()>& choosePath = {});

protected:
    // Writes or reads the document's fields; the stream's context is the document.
    virtual void Serialize(CObjectStream& stream) = 0;
    // Releases the content and returns every field to its new-document default.
    virtual void DeleteContents() = 0;

private:
    void LoadFrom(IByteSource& source);

    std::vector<IDocumentView*> m_views;
    bool m_modified = false;
    std::string m_title;
    std::filesystem::path m_path;
    CUndoHistory m_undo;
};

} // namespace orv

// CProjectDoc: the ScanSet document - scan items, TokenSet references, author
// and comment, the scan settings of the session, and the set-up of a scan up
// to the point where the scan engine takes over.
#pragma once

#include "documents/Document.h"
#include "documents/FileReference.h"
#include "documents/ScanItem.h"
#include "documents/SearchCriteria.h"
#include "documents/TokenSetReference.h"
#include "filetypes/FileType.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv
{

class CObjectStream;
class IClipboard;
class IComponentUi;

// What the engine is handed: the frozen criteria and the top-level items to
// walk, each already prepared (sub-items listed) and marked waiting.
struct SScanJob
{
    std::shared_ptr<const CSearchCriteria> criteria;
    std::vector<std::shared_ptr<CScanItem>> items;
};

// A running scan as the document sees it. The engine calls the document's
// OnScan* handlers on the UI thread and never after OnScanFinished.
class IScanRun
{
public:
    virtual ~IScanRun() = default;
    virtual void Cancel() = 0;
    [[nodiscard]] virtual bool IsCancelled() const = 0;
    [[nodiscard]] virtual uint32_t MatchCount() const = 0;
    // Blocks until the worker thread has ended.
    virtual void WaitUntilFinished() = 0;
};

class CProjectDoc;
using ScanStarter = std::function<std::unique_ptr<IScanRun>(CProjectDoc& owner, std::shared_ptr<const SScanJob> job)>;

// The application's side of a scan set-up: settings, questions it cannot ask
// in the model, and the engine.
struct SScanEnvironment
{
    std::vector<CFileType> fileTypes;          // the registry's file types
    std::vector<std::string> ignoreExtensions; // IgnoreFileTypes, split at ";"
    std::vector<std::string> tokenSearchFolders;
    bool autoSaveTokenFiles = false;
    bool showFinishedMessage = true;
    unsigned listingJobs = 1; // folders listed at once while items are prepared
    // Step 1, answered Yes: open the options on the file types page.
    std::function<void()> defineFileTypes;
    // Step 2: the Scan Settings sheet; false for Cancel. Unset: take the current settings.
    std::function<bool(CProjectDoc&)> showScanSettings;
    // Saves an open TokenSet document of that path (asking as the settings
    // say); false when the user cancelled. Unset: no TokenSet is open.
    std::function<bool(const std::string& path, bool autoSave)> saveOpenTokenSet;
    // Step 6. The engine must deliver its notifications through the UI
    // thread's queue, never from inside this call.
    ScanStarter startScan;
};

enum ScanSetupResult
{
    setupNoFileTypes,    // no file type defined; the user was asked
    setupCancelled,      // the settings sheet was cancelled
    setupTokensFailed,   // gathering tokens failed or the user said No
    setupPrepareFailed,  // an item could not be prepared (message shown)
    setupPreScanned,     // pre-scan only: items prepared, no scan
    setupNoEngine,       // items prepared, but no engine could be started
    setupStarted,        // the engine runs
    setupAlreadyRunning, // a scan of this ScanSet runs
};

// Update hints of a ScanSet's views.
enum ProjectDocHint : int
{
    hintItemInserted = hintDocumentFirstOwn, // object: the CScanItem
    hintItemRemoved,
    hintItemChanged,
    hintActiveItemChanged, // object: the new active item (or null); sent for the old one first
    hintItemPrepared,
    hintItemResults = 6,  // results attached
    hintItemFinished = 7, // item and sub-items done
    hintItemRescanned = 8,
    hintScanFinished = 9,
    hintItemPositions = 10,
};

// One entry of the Tokens page list.
struct STokenSetChoice
{
    std::shared_ptr<CTokenSetReference> reference;
    bool checked = false;
};

enum class TokenPageSheet
{
    scanSettings, // the Scan Settings sheet: a scan needs a TokenSet
    properties,   // the ScanSet Properties sheet
};

class CProjectDoc : public CDocument, public IResolveContextSource
{
public:
    static constexpr uint32_t kDefaultScanType = 2; // scantypeSmart
    static constexpr uint32_t kDefaultOptions = scanoptRemoveObstructed;
    // The options a ScanSet file keeps, in a frame after its items that
    // older readers never reach; the others last while the program runs.
    static constexpr uint32_t kStoredOptions = scanoptLeaveOutComments;

    CProjectDoc();
    ~CProjectDoc() override;

    // Set the document folder first, so stored references are relative to it.
    void Load(const std::filesystem::path& path) override;
    void Save(const std::filesystem::path& path) override;

    // The text before the path's last separator (none, or only a first one: empty).
    [[nodiscard]] const std::string& DocumentFolder() const { return m_documentFolder; }
    // The document folder with the TokenSet search folders.
    [[nodiscard]] SResolveContext ResolveContext() const override;
    [[nodiscard]] const std::vector<std::string>& TokenSearchFolders() const { return m_tokenSearchFolders; }
    void SetTokenSearchFolders(std::vector<std::string> folders) { m_tokenSearchFolders = std::move(folders); }

    [[nodiscard]] const std::string& Author() const { return m_author; }
    void SetAuthor(std::string author) { m_author = std::move(author); }
    [[nodiscard]] const std::string& Comment() const { return m_comment; }
    void SetComment(std::string comment) { m_comment = std::move(comment); }

    [[nodiscard]] const std::vector<std::shared_ptr<CTokenSetReference>>& TokenSets() const { return m_tokenSets; }
    // Appends a reference owned by this ScanSet.
    void AddTokenSet(std::shared_ptr<CTokenSetReference> reference);
    [[nodiscard]] const std::vector<std::shared_ptr<CScanItem>>& Items() const { return m_items; }

    // "ScanSet '<title less extension>': <n> Item(s)".
    [[nodiscard]] std::string LabelText() const;

    // ---- item operations, each with an undo entry
    // Inserts a new top-level item at the position (clamped to the end).
    void InsertItem(size_t position, std::shared_ptr<CScanItem> item);
    void DeleteItem(const std::shared_ptr<CScanItem>& item);
    // Asks about results first, shows the component's properties through ui;
    // true when the item changed.
    bool EditItemProperties(const std::shared_ptr<CScanItem>& item, IComponentUi& ui);
    // Creates top-level items for existing paths (folders as folder items) at
    // the position, in one "Drop Shell Items" step; unreadable paths are skipped.
    // Returns the last item inserted, or null.
    std::shared_ptr<CScanItem> InsertPaths(size_t position, const std::vector<std::string>& paths);
    // Places the item as an "Orvane Scan Item" payload; its path travels only
    // inside the component's own bytes.
    static void CopyItem(IClipboard& clipboard, CScanItem& item);
    // Inserts the item of an "Orvane Scan Item" payload at the position; null
    // when there is none, it does not load, or a scan runs.
    std::shared_ptr<CScanItem> PasteItem(const IClipboard& clipboard, size_t position);
    // Lets the user choose an item class of the scan item category and inserts a new item.
    std::shared_ptr<CScanItem> NewItem(size_t position, IComponentUi& ui);

    [[nodiscard]] std::shared_ptr<CScanItem> ActiveItem() const;
    // Makes the top-level item the active one (null: none); no change when it already is.
    void SetActive(const std::shared_ptr<CScanItem>& item);

    // ---- scan settings of the session (never stored)
    [[nodiscard]] uint32_t ScanType() const { return m_scanType; }
    [[nodiscard]] uint32_t ScanOptions() const { return m_scanOptions; }
    // Takes the settings; a change marks the document modified.
    void SetScanSettings(uint32_t scanType, uint32_t options);
    // The drop-down list index (0 Strict, 1 Smart, 2 Fast) of a scan type, and back.
    [[nodiscard]] static int ScanTypeIndex(uint32_t scanType);
    [[nodiscard]] static uint32_t ScanTypeFromIndex(int index);

    // ---- the Tokens page
    // Common TokenSets from the search folders (each name once, unchecked
    // unless the ScanSet refers to it), then the ScanSet's own references.
    [[nodiscard]] std::vector<STokenSetChoice> BuildTokenSetChoices();
    // The page's checks on OK, asking as the sheet requires; false keeps the page open.
    [[nodiscard]] bool ValidateTokenSetChoices(const std::vector<STokenSetChoice>& choices, TokenPageSheet sheet) const;
    // The checked references become the ScanSet's (kept or copied); the others are dropped.
    void ApplyTokenSetChoices(const std::vector<STokenSetChoice>& choices);
    // The properties sheet's OK: warns when a scan runs, then takes the values.
    void ApplyProperties(std::string author, std::string comment, const std::vector<STokenSetChoice>& choices);

    // ---- scans
    [[nodiscard]] bool IsScanning() const { return m_runningScan != nullptr; }
    [[nodiscard]] const std::shared_ptr<const CSearchCriteria>& SearchCriteria() const { return m_criteria; }
    [[nodiscard]] size_t FilesScanned() const { return m_filesScanned; }
    [[nodiscard]] size_t ItemsToScan() const { return m_itemsToScan; }
    [[nodiscard]] size_t ItemsSkipped() const { return m_itemsSkipped; }
    // Close is refused, with a message, while a scan of this ScanSet runs.
    [[nodiscard]] bool CanClose() const;
    // The items a scan command works on: the active item, else all.
    [[nodiscard]] std::vector<std::shared_ptr<CScanItem>> ItemsToScanNow() const;
    [[nodiscard]] bool CanStartScan() const { return !IsScanning() && !m_items.empty(); }

    // Steps 1-6 of starting a scan of `items` (empty: ItemsToScanNow()).
    ScanSetupResult StartScan(const SScanEnvironment& environment, std::vector<std::shared_ptr<CScanItem>> items = {});
    // Reads the selected TokenSets into the criteria, asking what the user
    // must decide; false when the set-up must end.
    [[nodiscard]] bool GatherTokens(CSearchCriteria& criteria, const SScanEnvironment& environment);
    // Prepares each item for the scan; false after a failure's message.
    [[nodiscard]] bool PrepareItems(const std::vector<std::shared_ptr<CScanItem>>& items,
                                    const std::shared_ptr<CSearchCriteria>& criteria,
                                    const SScanEnvironment& environment);
    // Marks the items waiting and starts the engine on them.
    [[nodiscard]] ScanSetupResult HandOverScan(const SScanEnvironment& environment,
                                               std::shared_ptr<const SScanJob> job);
    void CancelScan();

    // ---- the engine's notifications (UI thread)
    void OnScanItemResults(const std::shared_ptr<CScanItem>& item, std::shared_ptr<CResults> results);
    void OnScanItemFinished(const std::shared_ptr<CScanItem>& item);
    void OnScanFinished();

protected:
    void Serialize(CObjectStream& stream) override;
    void ExchangeStoredSettings(CObjectStream& stream);
    void DeleteContents() override;

private:
    class CItemEntry;
    void SetDocumentFolderFor(const std::filesystem::path& path);
    void InsertItemAt(size_t position, std::shared_ptr<CScanItem> item);
    void RemoveItem(const std::shared_ptr<CScanItem>& item);
    size_t IndexOf(const std::shared_ptr<CScanItem>& item) const;

    std::string m_documentFolder;
    std::vector<std::string> m_tokenSearchFolders;
    std::string m_author;
    std::string m_comment;
    std::vector<std::shared_ptr<CTokenSetReference>> m_tokenSets;
    std::vector<std::shared_ptr<CScanItem>> m_items;
    uint32_t m_scanType = kDefaultScanType;
    uint32_t m_scanOptions = kDefaultOptions;
    std::unique_ptr<IScanRun> m_runningScan;
    bool m_showFinishedMessage = true;
    std::shared_ptr<const CSearchCriteria> m_criteria;
    size_t m_filesScanned = 0;
    size_t m_itemsToScan = 0;
    size_t m_itemsSkipped = 0;
};

// The folder of the ScanSet whose stream this is; null for other streams
// (clipboard payloads, TokenSet files).

// The number of scans running in this process.
[[nodiscard]] int RunningScanCount();

} // namespace orv

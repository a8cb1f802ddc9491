// CProjectDoc: the ScanSet document's content, stored form, item operations,
// Tokens page, and the set-up and notifications of its scans.
#include "documents/ProjectDoc.h"

#include "documents/ClipboardPayload.h"
#include "documents/ComponentUi.h"
#include "documents/ObjectStream.h"
#include "documents/PathRules.h"
#include "documents/ScanSetStrings.h"
#include "documents/TokenDoc.h"
#include "documents/TokenStrings.h"
#include "filetypes/FileType.h"
#include "platform/ComRuntime.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "platform/UserName.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace orv
{
namespace
{

// The count of documents holding a running scan, in the whole process; HandOverScan raises it, and
// OnScanFinished or the destructor lowers it.
std::atomic<int> g_runningScans{0};

constexpr std::string_view kTokenSetExtension = ".otk";

bool HasTokenSetExtension(const std::string& name)
{
    // The name must be longer than the extension, so a file called just ".otk" is not taken; the
    // case is ignored, so "Base.OTK" matches.
    return name.size() > kTokenSetExtension.size() &&
           EqualsNoCase(std::string_view(name).substr(name.size() - kTokenSetExtension.size()), kTokenSetExtension);
}

// The TokenSet files of one search folder, by name.
std::vector<std::string> TokenSetNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // An error while opening or advancing the iterator ends the loop with the names found so far;
    // a folder that cannot be read gives an empty list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        // Only regular files are listed, so a folder named like a TokenSet is skipped.
        if (HasTokenSetExtension(name) && it->is_regular_file(ec))
            names.push_back(name);
    }
    // Sorted so that the Tokens page order does not depend on the order in which the folder was
    // listed.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// One undoable item operation: an insertion, a deletion, or a properties edit
// (which swaps the item's state with the snapshot it holds).
class CProjectDoc::CItemEntry final : public CUndoEntry
{
public:
    enum Kind
    {
        entryInsert,
        entryDelete,
        entryEdit,
    };

    // The snapshot is used only by entryEdit; insertions and deletions keep the item and its
    // position.
    CItemEntry(CProjectDoc& document, Kind kind, std::shared_ptr<CScanItem> item, size_t position,
               std::shared_ptr<CScanItem> snapshot = {})
        : m_document(document), m_kind(kind), m_item(std::move(item)), m_position(position),
          m_snapshot(std::move(snapshot))
    {
    }

    // Undoing an insertion removes the item and undoing a deletion puts it back; Redo does the
    // opposite, and an edit swaps its snapshot in both directions.
    void Undo() override { Replay(m_kind == entryInsert); }
    void Redo() override { Replay(m_kind == entryDelete); }
    std::string Name() const override
    {
        switch (m_kind)
        {
        case entryInsert:
            return TokenText(idsUndoGroupInsert);
        case entryDelete:
            return TokenText(idsUndoGroupDelete);
        default:
            return ScanSetText(idsUndoEditProperties);
        }
    }

private:
    // For an edit, the current state is captured, the stored snapshot is restored, and the
    // captured state is kept instead, so the next Undo or Redo reverses this one.
    void Replay(bool remove)
    {
        if (m_kind == entryEdit)
        {
            auto current = m_item->Snapshot();
            m_item->RestoreFrom(*m_snapshot);
            m_snapshot = std::move(current);
            m_document.UpdateAllViews(nullptr, hintItemChanged, m_item.get());
            m_document.SetModified();
        }
        else if (remove)
        {
            // RemoveItem and InsertItemAt add no undo entries, so replaying an entry never records
            // a new one.
            m_document.RemoveItem(m_item);
        }
        else
        {
            // InsertItemAt clamps the position, so an entry whose position lies past the current
            // end appends the item.
            m_document.InsertItemAt(m_position, m_item);
        }
    }

    // The entry holds a plain reference, so it must not outlive the document whose undo list it is
    // in.
    CProjectDoc& m_document;
    Kind m_kind;
    std::shared_ptr<CScanItem> m_item;
    size_t m_position;
    std::shared_ptr<CScanItem> m_snapshot;
};

CProjectDoc::CProjectDoc()
{
    RegisterScanItemClasses();
    DeleteContents();
}

CProjectDoc::~CProjectDoc()
{
    // The scan is cancelled and its worker awaited before the members it uses are destroyed; the
    // process-wide count is lowered here as OnScanFinished would lower it.
    if (m_runningScan)
    {
        m_runningScan->Cancel();
        m_runningScan->WaitUntilFinished();
        --g_runningScans;
    }
}

void CProjectDoc::SetDocumentFolderFor(const std::filesystem::path& path)
{
    // A relative folder could not anchor the references' relative forms.
    std::error_code ec;
    // If the path cannot be made absolute, it is used as given; otherwise "." and ".." parts are
    // removed first, e.g. "/a/b/../s.oss" becomes "/a/s.oss".
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    m_documentFolder = DocumentFolderOf((ec ? path : absolute.lexically_normal()).string());
}

void CProjectDoc::Load(const std::filesystem::path& path)
{
    // The folder is set before the base class loads, so Serialize hands the stream the new file's
    // folder; Save does the same, so references are stored relative to the file being written.
    SetDocumentFolderFor(path);
    CDocument::Load(path);
}

void CProjectDoc::Save(const std::filesystem::path& path)
{
    SetDocumentFolderFor(path);
    CDocument::Save(path);
}

SResolveContext CProjectDoc::ResolveContext() const
{
    SResolveContext context;
    context.baseFolder = m_documentFolder;
    context.searchPath = m_tokenSearchFolders;
    return context;
}

void CProjectDoc::Serialize(CObjectStream& stream)
{
    // The fields below are the file's layout and must run in this order in both directions; the
    // settings frame comes last.
    stream.SetBaseFolder(m_documentFolder);
    stream.Exchange(m_author);
    stream.Exchange(m_comment);
    stream.ExchangeObjects(m_tokenSets);
    stream.ExchangeObjects(m_items);
    ExchangeStoredSettings(stream);
    if (stream.IsStoring())
        return;

    // Each item object belongs to the ScanSet once; a back-reference that
    // repeats one would make a single item two entries of the tree.
    std::set<const CScanItem*> seen;
    bool activeSeen = false;
    for (const auto& item : m_items)
    {
        // A pointer seen before means a back-reference repeated an item, and the load fails with
        // streamBadIndex.
        if (!seen.insert(item.get()).second)
            throw CStreamException(streamBadIndex);
        item->SetFlag(itemTopLevel, true);
        // Only the first item stored as active stays active; if items 2 and 4 were both active,
        // item 4 loses the flag.
        item->SetFlag(itemActive, item->IsActive() && !activeSeen);
        activeSeen = activeSeen || item->IsActive();
    }
    // Loaded references get this document as owner, as AddTokenSet gives them.
    for (const auto& reference : m_tokenSets)
        reference->SetOwner(this);
}

// Written only when there is something to keep, so a ScanSet without it has
// the bytes it always had: WORD version (1), DWORD length, then the fields,
// of which a reader takes those it knows.
void CProjectDoc::ExchangeStoredSettings(CObjectStream& stream)
{
    constexpr uint16_t kVersion = 1;
    constexpr uint32_t kLength = 4;
    if (stream.IsStoring())
    {
        // Only the stored bits are written; when none of them is set, no bytes follow the items at
        // all.
        if (const uint32_t stored = m_scanOptions & kStoredOptions)
        {
            // A frame of 2 + 4 + 4 bytes: version 1, length 4, then the masked options.
            stream.WriteWord(kVersion);
            stream.WriteDword(kLength);
            stream.WriteDword(stored);
        }
        return;
    }
    // No bytes left means a file written without the frame, so the current options stay.
    if (stream.BytesLeft() == 0)
        return;
    const uint16_t version = stream.ReadWord();
    const uint32_t length = stream.ReadDword();
    // Version 0, or a length larger than what remains, rejects the file as a bad schema.
    if (version == 0 || length > stream.BytesLeft())
        throw CStreamException(streamBadSchema);
    if (length >= kLength)
        m_scanOptions = (m_scanOptions & ~kStoredOptions) | (stream.ReadDword() & kStoredOptions);
}

void CProjectDoc::DeleteContents()
{
    // A cleared ScanSet starts with the current user as its author; the document folder and the
    // search folders are not reset.
    m_author = CurrentUserName();
    m_comment.clear();
    m_tokenSets.clear();
    m_items.clear();
    m_scanType = kDefaultScanType;
    m_scanOptions = kDefaultOptions;
    m_criteria.reset();
    m_filesScanned = m_itemsToScan = m_itemsSkipped = 0;
}

void CProjectDoc::AddTokenSet(std::shared_ptr<CTokenSetReference> reference)
{
    reference->SetOwner(this);
    m_tokenSets.push_back(std::move(reference));
    SetModified();
}

std::string CProjectDoc::LabelText() const
{
    std::string title = Title();
    // Only the last extension is removed, e.g. "Main.v2.oss" becomes "Main.v2"; a title without a
    // dot stays whole.
    if (const size_t dot = title.rfind('.'); dot != std::string::npos)
        title.erase(dot);
    return ScanSetFormat(idsScanSetLabel, title, static_cast<int64_t>(m_items.size()));
}

// ---- items

size_t CProjectDoc::IndexOf(const std::shared_ptr<CScanItem>& item) const
{
    // Returns m_items.size() when the item is absent; every caller compares the result against
    // that size.
    return static_cast<size_t>(std::find(m_items.begin(), m_items.end(), item) - m_items.begin());
}

void CProjectDoc::InsertItemAt(size_t position, std::shared_ptr<CScanItem> item)
{
    position = std::min(position, m_items.size());
    item->SetFlag(itemTopLevel, true);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(position), item);
    // The views are told after the insertion, so the item is already in Items() when they look.
    UpdateAllViews(nullptr, hintItemInserted, item.get());
    SetModified();
}

void CProjectDoc::RemoveItem(const std::shared_ptr<CScanItem>& item)
{
    const size_t index = IndexOf(item);
    // An absent item is ignored without notifying the views.
    if (index == m_items.size())
        return;
    // The views are told before the erase, while the item is still in the list.
    UpdateAllViews(nullptr, hintItemRemoved, item.get());
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    SetModified();
}

void CProjectDoc::InsertItem(size_t position, std::shared_ptr<CScanItem> item)
{
    // Clamped here as well, so the undo entry records the position actually used: position 10 with
    // 3 items records 3.
    position = std::min(position, m_items.size());
    InsertItemAt(position, item);
    Undo().Add(std::make_unique<CItemEntry>(*this, CItemEntry::entryInsert, std::move(item), position));
}

void CProjectDoc::DeleteItem(const std::shared_ptr<CScanItem>& item)
{
    // The index is taken before the removal, so undoing puts the item back at the same place.
    const size_t index = IndexOf(item);
    if (index == m_items.size())
        return;
    RemoveItem(item);
    Undo().Add(std::make_unique<CItemEntry>(*this, CItemEntry::entryDelete, item, index));
}

bool CProjectDoc::EditItemProperties(const std::shared_ptr<CScanItem>& item, IComponentUi& ui)
{
    // While a scan runs, the properties are shown with true as the second argument, the result is
    // ignored, and nothing is recorded.
    if (IsScanning())
    {
        (void)item->EditProperties(ui, true);
        return false;
    }
    // A prepared item not yet marked as changed asks first: Cancel ends the edit, Yes clears the
    // results, and No keeps them.
    if (item->IsPrepared() && !(item->Flags() & itemChangedSinceScan))
    {
        const int answer = Prompt(ScanSetText(idsItemClearResultsFirst), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES)
            item->ClearResults();
    }
    std::shared_ptr<CScanItem> snapshot;
    // The snapshot is taken only for top-level items and not during an undo replay, so no edit
    // entry is added while undo entries are being replayed.
    if (item->IsTopLevel() && !Undo().IsReplaying())
        snapshot = item->Snapshot();
    if (!item->EditProperties(ui, false))
        return false;
    // The mark keeps the results question from being asked again at the next edit.
    if (item->IsTopLevel() && item->IsPrepared())
        item->SetFlag(itemChangedSinceScan, true);
    if (snapshot)
        Undo().Add(std::make_unique<CItemEntry>(*this, CItemEntry::entryEdit, item, IndexOf(item), snapshot));
    UpdateAllViews(nullptr, hintItemChanged, item.get());
    SetModified();
    return true;
}

std::shared_ptr<CScanItem> CProjectDoc::InsertPaths(size_t position, const std::vector<std::string>& paths)
{
    if (IsScanning())
        return nullptr;
    std::shared_ptr<CScanItem> last;
    // The scope gathers the insertions of every path into one undo step.
    CUndoGroupScope group(Undo(), ScanSetText(idsUndoDropShellItems));
    position = std::min(position, m_items.size());
    for (const auto& path : paths)
    {
        struct stat info
        {
        };
        // A path that stat cannot read, or one without a matching component, is skipped without a
        // message.
        if (stat(path.c_str(), &info) != 0)
            continue;
        auto component = CreateItemComponent(path, S_ISDIR(info.st_mode));
        if (!component)
            continue;
        last = std::make_shared<CScanItem>(std::move(component), itemTopLevel);
        // The position advances after each insertion, so the items keep the order of the paths.
        InsertItem(position++, last);
    }
    return last;
}

void CProjectDoc::CopyItem(IClipboard& clipboard, CScanItem& item)
{
    clipboard.SetData(PayloadFormat(CScanItem::Class.name, payloadSingle), StorePayload(item));
}

std::shared_ptr<CScanItem> CProjectDoc::PasteItem(const IClipboard& clipboard, size_t position)
{
    const auto bytes = clipboard.GetData(PayloadFormat(CScanItem::Class.name, payloadSingle));
    // A missing payload and a running scan both give null; the load is not attempted.
    if (!bytes || IsScanning())
        return nullptr;
    std::shared_ptr<CScanItem> item;
    try
    {
        item = LoadPayload<CScanItem>(*bytes);
    }
    catch (const CException&)
    {
        // A payload that fails to load is ignored instead of reported.
        return nullptr;
    }
    if (!item)
        return nullptr;
    // The pasted item is never active, so the ScanSet cannot end up with two active items.
    item->SetFlag(itemActive, false);
    InsertItem(position, item);
    return item;
}

std::shared_ptr<CScanItem> CProjectDoc::NewItem(size_t position, IComponentUi& ui)
{
    RegisterScanItemClasses();
    const std::string title = ScanSetText(idsItemChooseTitle);
    const std::string label = ScanSetText(idsItemChooseLabel);
    SChooseComClass record;
    record.owner = &ui;
    record.category = CATID_ScanItems;
    // The record holds pointers into title and label, which stay alive until the function returns.
    record.title = title.c_str();
    record.label = label.c_str();
    if (!ChooseComClass(record))
        return nullptr;
    ComPtr<IScanItemComponent> component;
    if (FAILED(CoCreateInstance(record.chosen, component)) || !component)
    {
        Prompt(ScanSetText(idsItemCreateFailed), MB_OK | MB_ICONERROR);
        return nullptr;
    }
    auto item = std::make_shared<CScanItem>(std::move(component), itemTopLevel);
    // If the user cancels the new item's properties, the item is discarded and nothing is inserted
    // or recorded.
    if (!item->EditProperties(ui, false))
        return nullptr;
    InsertItem(position, item);
    return item;
}

std::shared_ptr<CScanItem> CProjectDoc::ActiveItem() const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(), [](const auto& item) { return item->IsActive(); });
    // The first active item found, or null when no item is active.
    return it == m_items.end() ? nullptr : *it;
}

void CProjectDoc::SetActive(const std::shared_ptr<CScanItem>& item)
{
    // An item that is already active, or that is not in this ScanSet, changes nothing.
    if (item && (item->IsActive() || IndexOf(item) == m_items.size()))
        return;
    const auto previous = ActiveItem();
    // Null asks for no active item; when none is active already, nothing is sent.
    if (!item && !previous)
        return;
    for (const auto& each : m_items)
        each->SetFlag(itemActive, each == item);
    // The old item's hint goes first and the new one's second; either object may be null, e.g.
    // when there was no active item before.
    UpdateAllViews(nullptr, hintActiveItemChanged, previous.get());
    UpdateAllViews(nullptr, hintActiveItemChanged, item.get());
    SetModified();
}

// ---- scan settings

void CProjectDoc::SetScanSettings(uint32_t scanType, uint32_t options)
{
    // Only an actual change marks the document modified.
    if (scanType == m_scanType && options == m_scanOptions)
        return;
    m_scanType = scanType;
    m_scanOptions = options;
    SetModified();
}

int CProjectDoc::ScanTypeIndex(uint32_t scanType)
{
    switch (scanType)
    {
    case scantypeStrict:
        return 0;
    case scantypeFast:
        return 2;
    default:
        // Smart and any unknown type map to index 1.
        return 1;
    }
}

uint32_t CProjectDoc::ScanTypeFromIndex(int index)
{
    static constexpr uint32_t kTypes[] = {scantypeStrict, scantypeSmart, scantypeFast};
    // An index outside 0..2 gives the default type.
    return index >= 0 && index < 3 ? kTypes[index] : kDefaultScanType;
}

// ---- Tokens page

std::vector<STokenSetChoice> CProjectDoc::BuildTokenSetChoices()
{
    std::vector<STokenSetChoice> choices;
    std::set<std::string> names;
    for (const auto& folder : m_tokenSearchFolders)
        for (const auto& name : TokenSetNamesIn(folder))
            if (names.insert(name).second)
            {
                auto reference = CTokenSetReference::OnSearchPath(name);
                reference->SetOwner(this);
                choices.push_back({std::move(reference), false});
            }
    for (const auto& own : m_tokenSets)
    {
        const auto listed = std::find_if(choices.begin(), choices.end(),
                                         [&](const STokenSetChoice& c) { return c.reference->Refers(*own); });
        if (listed != choices.end())
            listed->checked = true;
        else
            choices.push_back({own, true});
    }
    return choices;
}

bool CProjectDoc::ValidateTokenSetChoices(const std::vector<STokenSetChoice>& choices, TokenPageSheet sheet) const
{
    const bool anyChecked = std::any_of(choices.begin(), choices.end(), [](const auto& c) { return c.checked; });
    if (!anyChecked)
    {
        // The Scan Settings sheet refuses with no TokenSet checked; the properties sheet asks,
        // with No as the default answer.
        if (sheet == TokenPageSheet::scanSettings)
        {
            Prompt(ScanSetText(idsScanSetNoTokenSetsForScan), MB_OK | MB_ICONINFORMATION);
            return false;
        }
        return Prompt(ScanSetText(idsScanSetNoTokenSetsConfirm), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    }
    const bool anyMissing = std::any_of(choices.begin(), choices.end(),
                                        [](const auto& c) { return c.checked && c.reference->IsMissing(); });
    // Missing TokenSets only warn; the page is still accepted.
    if (anyMissing)
        Prompt(ScanSetText(idsScanSetMissingTokenSets), MB_OK | MB_ICONWARNING);
    return true;
}

void CProjectDoc::ApplyTokenSetChoices(const std::vector<STokenSetChoice>& choices)
{
    std::vector<std::shared_ptr<CTokenSetReference>> references;
    for (const auto& choice : choices)
    {
        if (!choice.checked)
            continue;
        const auto existing = std::find_if(m_tokenSets.begin(), m_tokenSets.end(),
                                           [&](const auto& own) { return own->Refers(*choice.reference); });
        // A reference the ScanSet already has is kept as the same object; any other is copied, so
        // the page's objects are not shared with the document.
        auto reference = existing != m_tokenSets.end() ? *existing : choice.reference->Copy();
        reference->SetOwner(this);
        reference->SetSelected(true);
        references.push_back(std::move(reference));
    }
    // The pointers are compared, so a change in order or in membership counts as a change.
    if (references != m_tokenSets)
    {
        m_tokenSets = std::move(references);
        SetModified();
    }
}

void CProjectDoc::ApplyProperties(std::string author, std::string comment, const std::vector<STokenSetChoice>& choices)
{
    // While scanning, the values are still taken; the message only warns.
    if (IsScanning())
        Prompt(ScanSetText(idsScanSetSettingsNotUsed), MB_OK | MB_ICONINFORMATION);
    m_author = std::move(author);
    m_comment = std::move(comment);
    ApplyTokenSetChoices(choices);
    SetModified();
    UpdateAllViews(nullptr);
}

// ---- scans

bool CProjectDoc::CanClose() const
{
    if (!IsScanning())
        return true;
    Prompt(ScanSetText(idsScanSetCloseWhileScanning), MB_OK | MB_ICONINFORMATION);
    return false;
}

std::vector<std::shared_ptr<CScanItem>> CProjectDoc::ItemsToScanNow() const
{
    if (auto active = ActiveItem())
        return {active};
    return m_items;
}

ScanSetupResult CProjectDoc::StartScan(const SScanEnvironment& environment,
                                       std::vector<std::shared_ptr<CScanItem>> items)
{
    if (IsScanning())
        return setupAlreadyRunning;
    if (items.empty())
        items = ItemsToScanNow();

    // 1. File types must exist.
    if (environment.fileTypes.empty())
    {
        if (Prompt(ScanSetText(idsScanSetNoFileTypes), MB_YESNO | MB_ICONQUESTION) == IDYES &&
            environment.defineFileTypes)
            environment.defineFileTypes();
        return setupNoFileTypes;
    }
    // 2. The Scan Settings sheet.
    m_tokenSearchFolders = environment.tokenSearchFolders;
    if (environment.showScanSettings && !environment.showScanSettings(*this))
        return setupCancelled;

    // 3. Fresh criteria and counters.
    m_criteria.reset();
    // Criteria and counters are cleared before the next steps, so a set-up that fails leaves no
    // criteria; m_criteria is set again only when PrepareItems succeeds.
    m_filesScanned = m_itemsToScan = m_itemsSkipped = 0;
    // Built after the sheet, so the type and options the user chose there are used.
    auto criteria = std::make_shared<CSearchCriteria>(m_scanType, m_scanOptions, environment.fileTypes);

    // 4. Tokens.
    if (!GatherTokens(*criteria, environment))
        return setupTokensFailed;

    // 5. Items.
    if (!PrepareItems(items, criteria, environment))
        return setupPrepareFailed;

    // 6. Hand over to the engine.
    if (m_scanOptions & scanoptPreScanOnly)
    {
        // The pre-scan flag holds for one set-up only; the next start runs a full scan.
        m_scanOptions &= ~uint32_t(scanoptPreScanOnly);
        return setupPreScanned;
    }
    return HandOverScan(environment, std::make_shared<const SScanJob>(SScanJob{criteria, items}));
}

bool CProjectDoc::PrepareItems(const std::vector<std::shared_ptr<CScanItem>>& items,
                               const std::shared_ptr<CSearchCriteria>& criteria, const SScanEnvironment& environment)
{
    SPrepareRecord record;
    record.options = m_scanOptions;
    record.criteria = criteria;
    record.ignoreExtensions = environment.ignoreExtensions;
    // At least one listing job, even when the environment gives 0.
    record.jobs = std::max(1u, environment.listingJobs);
    for (const auto& item : items)
    {
        try
        {
            item->Prepare(record);
        }
        catch (const CException& e)
        {
            Prompt(e.what(), MB_OK | MB_ICONERROR);
            // The first failure ends the loop; items prepared before it stay prepared, but the
            // criteria and counts are not taken.
            return false;
        }
        UpdateAllViews(nullptr, hintItemPrepared, item.get());
    }
    // The criteria and counts are kept only after every item was prepared.
    m_criteria = criteria;
    m_itemsToScan = record.itemsToScan;
    m_itemsSkipped = record.itemsSkipped;
    return true;
}

ScanSetupResult CProjectDoc::HandOverScan(const SScanEnvironment& environment, std::shared_ptr<const SScanJob> job)
{
    for (const auto& item : job->items)
        item->SetFlag(itemWaiting, true);
    m_showFinishedMessage = environment.showFinishedMessage;
    // The items are copied because the job is moved into the starter, but the flags may need to be
    // cleared afterwards.
    const auto items = job->items;
    if (environment.startScan)
        m_runningScan = environment.startScan(*this, std::move(job));
    // With no starter, or a starter returning null, the waiting marks are removed again.
    if (!m_runningScan)
    {
        for (const auto& item : items)
            item->SetFlag(itemWaiting, false);
        return setupNoEngine;
    }
    ++g_runningScans;
    return setupStarted;
}

bool CProjectDoc::GatherTokens(CSearchCriteria& criteria, const SScanEnvironment& environment)
{
    for (const auto& reference : m_tokenSets)
    {
        // References the Tokens page did not select are skipped.
        if (!reference->IsSelected())
            continue;
        std::string resolved, error;
        if (!reference->Resolve(resolved, error))
        {
            const auto text = ScanSetFormat(idsGatherMissingTokenSet, reference->Reference().DisplayText(), error);
            // Yes skips this TokenSet and continues with the next; No ends the set-up.
            if (Prompt(text, MB_YESNO | MB_ICONERROR) == IDYES)
                continue;
            return false;
        }
        // An open TokenSet document of this path is saved before the file is read; false means the
        // user cancelled.
        if (environment.saveOpenTokenSet && !environment.saveOpenTokenSet(resolved, environment.autoSaveTokenFiles))
            return false;

        CTokenDoc tokenSet;
        try
        {
            tokenSet.Load(resolved);
        }
        catch (const CException& e)
        {
            // The reason follows the message, so that the user knows what to mend.
            Prompt(FormatText(TokenText(idsTokenSetOpenFailed), resolved) + "\r\n\r\n" + e.what(),
                   MB_OK | MB_ICONERROR);
            return false;
        }
        const bool allFileTypes = tokenSet.AllFileTypes();
        // Each file type named by the TokenSet that the registry lacks is asked about; any answer
        // but Yes ends the set-up.
        if (!allFileTypes)
            for (const auto& name : tokenSet.FileTypes())
            {
                const bool known = std::any_of(environment.fileTypes.begin(), environment.fileTypes.end(),
                                               [&](const CFileType& type) { return EqualsNoCase(type.Name(), name); });
                if (!known && Prompt(ScanSetFormat(idsGatherUnknownFileType, resolved, name),
                                     MB_YESNO | MB_ICONINFORMATION) != IDYES)
                    return false;
            }
        for (const auto& token : tokenSet.Tokens())
            if (token->ScanTypes() & criteria.ScanType())
                if (!criteria.AddToken(*token, resolved, allFileTypes, tokenSet.FileTypes())->Prepare())
                    return false;
    }
    return true;
}

void CProjectDoc::CancelScan()
{
    // Cancel only asks the engine to stop; OnScanFinished does the clean-up.
    if (m_runningScan)
        m_runningScan->Cancel();
}

void CProjectDoc::OnScanItemResults(const std::shared_ptr<CScanItem>& item, std::shared_ptr<CResults> results)
{
    // Notifications after a cancel, or once the run is gone, are dropped.
    if (!m_runningScan || m_runningScan->IsCancelled())
        return;
    // One count for each delivery of results.
    ++m_filesScanned;
    item->AttachResults(std::move(results));
    UpdateAllViews(nullptr, hintItemResults, item.get());
}

void CProjectDoc::OnScanItemFinished(const std::shared_ptr<CScanItem>& item)
{
    if (!m_runningScan || m_runningScan->IsCancelled())
        return;
    // An item that got no results is still reported as finished.
    if (item->Results())
        item->Results()->SetFinished(true);
    UpdateAllViews(nullptr, hintItemFinished, item.get());
}

void CProjectDoc::OnScanFinished()
{
    if (!m_runningScan)
        return;
    // Waits for the worker to end before the run is read and released.
    m_runningScan->WaitUntilFinished();
    if (!m_runningScan->IsCancelled() && m_showFinishedMessage)
        Prompt(ScanSetFormat(idsScanSetScanFinished, static_cast<int64_t>(m_runningScan->MatchCount())),
               MB_OK | MB_ICONINFORMATION);
    m_runningScan.reset();
    // The run is released before the count is lowered, and the waiting marks are removed from
    // every item of the ScanSet, not only the items of the job.
    --g_runningScans;
    for (const auto& item : m_items)
        item->SetFlag(itemWaiting, false);
    UpdateAllViews(nullptr, hintScanFinished);
}

int RunningScanCount()
{
    return g_runningScans;
}

} // namespace orv

// CScanItem: stored form, preparation for a scan, results and consistency.
#include "documents/ScanItem.h"

#include "documents/ComponentUi.h"
#include "documents/FileReference.h"
#include "documents/ObjectStream.h"
#include "documents/ScanSetStrings.h"
#include "documents/SearchCriteria.h"
#include "platform/FolderWalk.h"
#include "platform/Prompt.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <system_error>

namespace orv
{

const CPersistentClass CScanItem::Class{"CScanItem", 1, 1, false, &CreatePersistent<CScanItem>};

namespace
{

const CPersistentClass::Registration kRegistration{CScanItem::Class};

// The extension is the text after the last "."; IgnoreFileTypes ignores case.
bool HasIgnoredExtension(const std::string& path, const std::vector<std::string>& ignored)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string_view extension = std::string_view(path).substr(dot + 1);
    return std::any_of(ignored.begin(), ignored.end(),
                       [extension](const std::string& e) { return EqualsNoCase(e, extension); });
}

int ErrnoOf(HRESULT hr)
{
    return static_cast<int>(static_cast<uint32_t>(hr) & 0xFFFF);
}

} // namespace

CScanItem::CScanItem(ComPtr<IScanItemComponent> component, uint32_t flags)
    : m_flags(flags), m_component(std::move(component))
{
}

void CScanItem::Serialize(CObjectStream& stream)
{
    RegisterScanItemClasses();
    const std::string* scanSetFolder = stream.BaseFolder();
    if (stream.IsStoring())
    {
        auto persist = m_component.As<IStreamComponent>();
        if (!persist)
            throw CException(ScanSetText(idsItemBadComponent));
        stream.WriteDword(m_flags & itemStoredMask);
        stream.WriteComponent({compvalUnknown, persist});
        if (scanSetFolder)
            CFileReference(refRelative, PathName()).Serialize(stream, *scanSetFolder);
        return;
    }

    m_flags = stream.ReadDword() & itemStoredMask;
    const CComponentValue value = stream.ReadComponent();
    if (value.type != compvalDispatch && value.type != compvalUnknown)
        throw CStreamException(streamBadClass);
    m_component = value.component.As<IScanItemComponent>();
    if (!m_component)
        throw CStreamException(streamBadClass);
    if (!scanSetFolder)
        return;
    CFileReference reference;
    reference.Serialize(stream, *scanSetFolder);
    if (reference.Path().empty())
        return;
    // A path that no longer resolves is left alone: the component keeps its own.
    std::string resolved, error;
    SResolveContext context;
    context.baseFolder = *scanSetFolder;
    if (reference.Resolve(context, IsFile() ? ResolveWant::file : ResolveWant::folder, resolved, error))
        if (auto path = m_component.As<IScanItemPath>())
            path->PutPath(resolved);
}

std::string CScanItem::DisplayName() const
{
    std::string name;
    if (m_component && FAILED(m_component->GetDisplayName(name)))
        name.clear();
    return name;
}

std::string CScanItem::PathName() const
{
    return m_component ? ComponentPath(*m_component) : std::string();
}

bool CScanItem::IsFile() const
{
    bool isFile = false;
    return m_component && SUCCEEDED(m_component->GetIsFile(isFile)) && isFile;
}

bool CScanItem::AnyErrors() const
{
    if (m_results && m_results->HasFailed())
        return true;
    return std::any_of(m_subItems.begin(), m_subItems.end(), [](const auto& sub) { return sub->AnyErrors(); });
}

void CScanItem::AttachResults(std::shared_ptr<CResults> results)
{
    m_results = std::move(results);
    if (m_results)
        m_results->SetScanItem(shared_from_this());
}

void CScanItem::ClearResults()
{
    m_subItems.clear();
    m_listingError = 0;
    m_criteria.reset();
    m_results.reset();
    SetFlag(itemChangedSinceScan, false);
}

size_t CScanItem::CountResults(uint32_t mask, bool withSubItems) const
{
    size_t count = m_results ? m_results->CountPassing(mask) : 0;
    if (withSubItems)
        for (const auto& sub : m_subItems)
            count += sub->CountResults(mask, true);
    return count;
}

// The tree below a folder prepared on several threads: the thread that lists
// a folder readies its sub-items in order and queues the sub-folders. The
// tree and the counts are those of the one-thread walk.
void CScanItem::PrepareInParallel(ComPtr<IScanItemContainer> container, SPrepareRecord& record)
{
    struct SFolder
    {
        std::shared_ptr<CScanItem> item;
        ComPtr<IScanItemContainer> container;
    };
    // Each thread's own counts, added at the end.
    std::vector<SPrepareRecord> records(record.jobs, record);
    for (auto& own : records)
        own.itemsToScan = own.itemsSkipped = 0;
    const auto list = [&records](unsigned worker, const SFolder& folder, std::vector<SFolder>& found) {
        auto& own = records[worker];
        for (auto& sub : folder.item->ListSubItems(*folder.container, own))
        {
            if (auto subContainer = sub->Ready(own))
                found.push_back({sub, std::move(subContainer)});
            folder.item->m_subItems.push_back(std::move(sub));
        }
    };
    const std::exception_ptr error =
        WalkInParallel(SFolder{shared_from_this(), std::move(container)}, record.jobs, list);
    for (const auto& own : records)
    {
        record.itemsToScan += own.itemsToScan;
        record.itemsSkipped += own.itemsSkipped;
    }
    if (error)
        std::rethrow_exception(error);
}

void CScanItem::Prepare(SPrepareRecord& record)
{
    const auto container = Ready(record);
    if (!container)
        return;
    if (record.jobs > 1)
        return PrepareInParallel(container, record);
    for (auto& sub : ListSubItems(*container, record))
    {
        sub->Prepare(record);
        m_subItems.push_back(std::move(sub));
    }
}

ComPtr<IScanItemContainer> CScanItem::Ready(SPrepareRecord& record)
{
    ++record.itemsToScan;
    ClearResults();
    m_criteria = record.criteria;

    auto container = m_component.As<IScanItemContainer>();
    // Only a missing item of the user's own ends the set-up; a file that went
    // away after its folder was listed is left to the scan, which gives it an
    // error result like any file it cannot read. Listed files are not looked
    // up again: a tree has tens of thousands.
    if (!container && m_parent.expired())
    {
        const std::string path = PathName();
        struct stat info
        {
        };
        if (stat(path.c_str(), &info) != 0)
            throw CFileException(path, std::strerror(errno));
    }
    return container;
}

std::vector<std::shared_ptr<CScanItem>> CScanItem::ListSubItems(IScanItemContainer& container, SPrepareRecord& record)
{
    std::vector<ComPtr<IScanItemComponent>> children;
    if (const HRESULT hr = container.GetSubItems(children); FAILED(hr))
    {
        // A sub-folder that cannot be listed (no permission, removed or
        // replaced during the walk, a path over the system's limit) costs
        // its own contents only; the scan reports it as an error result.
        const int error = ErrnoOf(hr);
        if (m_parent.expired() && (error == ENOENT || error == ENOTDIR))
            throw CFileException(PathName(), std::strerror(error));
        m_listingError = error != 0 ? error : EIO;
        return {};
    }

    const std::weak_ptr<CScanItem> self = weak_from_this();
    std::vector<std::shared_ptr<CScanItem>> kept;
    kept.reserve(children.size());
    m_subItems.reserve(children.size());
    for (auto& child : children)
    {
        auto sub = std::make_shared<CScanItem>(std::move(child));
        sub->m_parent = self;
        const std::string path = sub->PathName();
        // Decided before the child is prepared, so a left-out folder's
        // contents are neither listed nor counted.
        const bool unknownType = (record.options & scanoptHideUnknownFileTypes) && sub->IsFile() && record.criteria &&
                                 !record.criteria->FindFileTypeFor(path);
        if (HasIgnoredExtension(path, record.ignoreExtensions) || unknownType)
            ++record.itemsSkipped;
        else
            kept.push_back(std::move(sub));
    }
    return kept;
}

std::shared_ptr<CScanItem> CScanItem::Snapshot() const
{
    auto persist = m_component.As<IStreamComponent>();
    if (!persist)
        throw CException(ScanSetText(idsItemBadComponent));
    CMemorySink sink;
    {
        CObjectStream out(sink);
        persist->Serialize(out);
        out.Flush();
    }
    auto copy = CreateStreamComponent(persist->GetClassId());
    if (!copy)
        throw CStreamException(streamBadClass);
    CMemorySource source(sink.Bytes());
    CObjectStream in(source);
    copy->Serialize(in);
    auto component = copy.As<IScanItemComponent>();
    if (!component)
        throw CStreamException(streamBadClass);
    return std::make_shared<CScanItem>(std::move(component), m_flags);
}

void CScanItem::RestoreFrom(const CScanItem& snapshot)
{
    m_flags = snapshot.m_flags;
    m_component = snapshot.m_component;
}

bool CScanItem::EditProperties(IComponentUi& ui, bool readOnly)
{
    bool confirmed = false;
    return m_component && SUCCEEDED(m_component->EditProperties(ui, readOnly, confirmed)) && confirmed;
}

bool ConfirmNewItemPath(bool folder, const std::string& path)
{
    if (path.empty())
    {
        Prompt(ScanSetText(idsItemPathEmpty), MB_OK | MB_ICONWARNING);
        return false;
    }
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0)
    {
        constexpr size_t kMaxErrorText = 520;
        const std::string error = ScanSetFormat(idsRefMissing, std::strerror(errno), path).substr(0, kMaxErrorText);
        return Prompt(ScanSetFormat(idsItemPathUnreadable, error), MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    if (S_ISDIR(info.st_mode) != folder)
    {
        Prompt(ScanSetFormat(folder ? idsItemPathIsFile : idsItemPathIsFolder, path), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

std::vector<std::string> ScanStateReasons(const std::vector<std::shared_ptr<CScanItem>>& items)
{
    std::vector<std::string> reasons;
    const CSearchCriteria* first = nullptr;
    bool differentCriteria = false;
    for (const auto& item : items)
    {
        const std::string name = item->DisplayName();
        if (!item->IsPrepared())
        {
            reasons.push_back(ScanSetFormat(idsItemNotScanned, name));
            continue;
        }
        if (item->Flags() & itemChangedSinceScan)
            reasons.push_back(ScanSetFormat(idsItemModified, name));
        if (!item->IsFinished())
            reasons.push_back(ScanSetFormat(idsItemNotCompleted, name));
        else if (item->AnyErrors())
            reasons.push_back(ScanSetFormat(idsItemErrors, name));
        if (!first)
            first = item->SearchCriteria().get();
        else if (!first->IsEqualTo(*item->SearchCriteria()))
            differentCriteria = true;
    }
    if (differentCriteria)
        reasons.push_back(ScanSetText(idsItemsDifferentCriteria));
    return reasons;
}

ConsistencyCheckResultConstants CheckScanStateConsistency(const std::vector<std::shared_ptr<CScanItem>>& items)
{
    const auto reasons = ScanStateReasons(items);
    if (reasons.empty())
        return consistencyOK;
    std::string text = ScanSetText(idsConsistencyIntro);
    for (const auto& reason : reasons)
        text += reason + "\r\n";
    text += ScanSetText(idsConsistencyQuestion);
    return Prompt(text, MB_YESNO | MB_ICONWARNING) == IDYES ? consistencyBadContinueAnyway : consistencyBadQuit;
}

} // namespace orv

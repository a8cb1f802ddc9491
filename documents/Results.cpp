// Scan results and the per-item results list.
#include "documents/Results.h"

#include "documents/ScanItem.h"
#include "documents/ScanSetStrings.h"

#include <algorithm>

namespace orv
{
// A result made on its own keeps its text and token beside it.
struct CResult::SAlone
{
    // Members are built in declaration order, so `text` and `token` exist before `result` takes
    // pointers into them; a null token gives a null token pointer, and Token() then answers with
    // NoToken().
    SAlone(Kind kind, AlertLevelConstants level, uint32_t code, std::string ownText, std::shared_ptr<CToken> ownToken,
           bool tagged, SResultPosition start, SResultPosition end)
        : text(std::move(ownText)), token(std::move(ownToken)),
          result(kind, level, code, text.c_str(), token ? &token : nullptr, tagged, start, end)
    {
    }

    [[nodiscard]] static std::shared_ptr<CResult> Make(Kind kind, AlertLevelConstants level, uint32_t code,
                                                       std::string text, std::shared_ptr<CToken> token, bool tagged,
                                                       SResultPosition start, SResultPosition end)
    {
        // The aliasing constructor returns a pointer to the inner result that shares the whole
        // SAlone's count, so the text and token live as long as any handle to the result;
        // make_shared never moves the SAlone, so those inner pointers stay valid.
        auto alone = std::make_shared<SAlone>(kind, level, code, std::move(text), std::move(token), tagged, start, end);
        CResult* result = &alone->result;
        return {std::move(alone), result};
    }

    std::string text;
    std::shared_ptr<CToken> token;
    CResult result;
};

const std::shared_ptr<CToken>& CResult::NoToken()
{
    // Lets Token() return a reference even when the result has no token.
    static const std::shared_ptr<CToken> none;
    return none;
}

AlertLevelConstants CResult::MatchLevel(const CToken& token)
{
    // A token level above alertIgnore becomes alertIgnore, so the shift in MatchCode and the index
    // into DefaultCounts stay in range.
    return static_cast<AlertLevelConstants>(std::min<uint32_t>(token.AlertLevel(), alertIgnore));
}

std::shared_ptr<CResult> CResult::MakeError(AlertLevelConstants level, uint32_t code, std::string description)
{
    // kindError makes HasPosition() false, so the empty positions are never shown or used for
    // ordering.
    return SAlone::Make(kindError, level, code, std::move(description), nullptr, false, {}, {});
}

std::shared_ptr<CResult> CResult::MakeMessage(AlertLevelConstants level, uint32_t code, std::string description,
                                              SResultPosition start, SResultPosition end)
{
    return SAlone::Make(kindMessage, level, code, std::move(description), nullptr, false, start, end);
}

std::shared_ptr<CResult> CResult::MakeMatch(std::shared_ptr<CToken> token, SResultPosition start, SResultPosition end,
                                            std::string lineText, bool tagged)
{
    // Dereferences `token`, so a match needs a non-null token.
    const auto level = MatchLevel(*token);
    return SAlone::Make(kindMatch, level, MatchCode(level, tagged), std::move(lineText), std::move(token), tagged,
                        start, end);
}

void CResult::SetRange(SResultPosition start, SResultPosition end)
{
    m_start = start;
    m_end = end;
}

std::shared_ptr<CResults> CResult::Owner() const
{
    // m_owner is a plain pointer; locking fails once no shared pointer holds the list, so a list
    // that is being destroyed yields null.
    return m_owner ? m_owner->weak_from_this().lock() : nullptr;
}

std::string CResult::AlertLevelAsString() const
{
    return CToken::AlertLevelText(AlertLevel());
}

std::string CResult::PositionAsString() const
{
    if (!HasPosition())
        return {};
    return ScanSetFormat(idsResultPosition, m_start.line + 1, m_start.column + 1) + ScanSetText(idsResultPositionTo) +
           ScanSetFormat(idsResultPosition, m_end.line + 1, m_end.column + 1);
}

std::shared_ptr<CResults> CResults::Create(std::shared_ptr<const CSearchCriteria> criteria)
{
    // Built with new because the constructor is private; a shared owner is needed for
    // weak_from_this() in Owner().
    return std::shared_ptr<CResults>(new CResults(std::move(criteria)));
}

CResults::CResults(std::shared_ptr<const CSearchCriteria> criteria) : m_criteria(std::move(criteria)) {}

CResults::~CResults()
{
    Disown();
}

void CResults::Disown()
{
    // Records whose storage only the list holds go with it: nobody can ask
    // them for their owner any more.
    const bool anyShared =
        std::any_of(m_storage.begin(), m_storage.end(), [](const auto& storage) { return storage.use_count() > 1; });
    // A use count of 1 everywhere means only this list holds the stores, so every record dies with
    // it and no owner needs clearing.
    if (!anyShared)
        return;
    for (auto* result : m_results)
        if (result->m_owner == this)
            result->m_owner = nullptr;
}

std::string CResults::ItemName() const
{
    const auto item = m_item.lock();
    return item ? item->DisplayName() : std::string();
}

void CResults::Add(std::shared_ptr<CResult> result)
{
    Insert(m_results.size(), std::move(result));
}

void CResults::Insert(size_t index, std::shared_ptr<CResult> result)
{
    // The reference is taken before `result` is moved; the void pointer keeps the same control
    // block, so StorageIndex treats it as one store.
    CResult& record = *result;
    Insert(index, std::shared_ptr<const void>(std::move(result)), record);
}

void CResults::Insert(size_t index, const std::shared_ptr<const void>& storage, CResult& result)
{
    const auto storageIndex = StorageIndex(storage);
    // An index past the end appends the record.
    const auto at = static_cast<std::ptrdiff_t>(std::min(index, m_results.size()));
    m_results.insert(m_results.begin() + at, &result);
    m_storageOf.insert(m_storageOf.begin() + at, storageIndex);
    Own(result);
}

void CResults::InsertByStart(std::span<const SStoredRecords> runs)
{
    std::size_t count = 0;
    for (const auto& run : runs)
        count += run.records.size();
    if (count == 0)
        return;
    const auto positioned = [](const CResult* result) { return result->HasPosition(); };
    // A scan's list holds at most its tag messages: usually none, and the
    // records simply go on the end.
    if (std::none_of(m_results.begin(), m_results.end(), positioned))
    {
        m_results.reserve(m_results.size() + count);
        // Reserved to match m_results, so the two per-record vectors grow in step.
        m_storageOf.reserve(m_results.capacity());
        for (const auto& run : runs)
        {
            if (run.records.empty())
                continue;
            for (auto& record : run.records)
            {
                m_results.push_back(&record);
                Own(record);
            }
            // One storage index per record, all pointing at this run's store.
            m_storageOf.insert(m_storageOf.end(), run.records.size(), StorageIndex(run.storage));
        }
        return;
    }
    std::vector<CResult*> merged;
    std::vector<std::uint32_t> storageOf;
    merged.reserve(m_results.size() + count);
    storageOf.reserve(merged.capacity());
    std::size_t old = 0;
    for (const auto& run : runs)
    {
        if (run.records.empty())
            continue;
        const auto storageIndex = StorageIndex(run.storage);
        for (auto& record : run.records)
        {
            for (;
                 old < m_results.size() && !(m_results[old]->HasPosition() && m_results[old]->Start() > record.Start());
                 ++old)
            {
                merged.push_back(m_results[old]);
                storageOf.push_back(m_storageOf[old]);
            }
            merged.push_back(&record);
            storageOf.push_back(storageIndex);
            Own(record);
        }
    }
    // Old records that start after the last new one follow it.
    merged.insert(merged.end(), m_results.begin() + static_cast<std::ptrdiff_t>(old), m_results.end());
    storageOf.insert(storageOf.end(), m_storageOf.begin() + static_cast<std::ptrdiff_t>(old), m_storageOf.end());
    m_results.swap(merged);
    m_storageOf.swap(storageOf);
}

std::uint32_t CResults::StorageIndex(const std::shared_ptr<const void>& storage)
{
    // A block's records arrive one after another, so the last store is the one to try.
    if (!m_storage.empty() && !m_storage.back().owner_before(storage) && !storage.owner_before(m_storage.back()))
        return static_cast<std::uint32_t>(m_storage.size() - 1);
    m_storage.push_back(storage);
    return static_cast<std::uint32_t>(m_storage.size() - 1);
}

std::shared_ptr<CResult> CResults::Item(size_t index) const
{
    // at() throws std::out_of_range for a bad index before m_results is read; the returned pointer
    // shares its store's count.
    return {m_storage[m_storageOf.at(index)], m_results[index]};
}

size_t CResults::CountPassing(uint32_t mask) const
{
    // A record passes when its code shares any bit with `mask`.
    return static_cast<size_t>(
        std::count_if(m_results.begin(), m_results.end(), [mask](const auto& r) { return r->PassesFilter(mask); }));
}

void CResults::Clear()
{
    // Disowned before the records go, so records kept alive elsewhere stop naming a list that no
    // longer holds them; the name, file type, item and listeners stay.
    Disown();
    m_results.clear();
    m_storageOf.clear();
    m_storage.clear();
    m_defaultCounts = {};
    m_fileTime = 0;
    m_stoppedAtNul.reset();
    m_finished = false;
    m_failed = false;
}

void CResults::AddListener(IResultsListener* listener)
{
    // A listener added twice is kept once, so it is told once per change.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void CResults::RemoveListener(IResultsListener* listener)
{
    std::erase(m_listeners, listener);
}

void CResults::NotifyContentsChanged()
{
    // A copy: a listener may remove itself while being told.
    const auto listeners = m_listeners;
    for (auto* listener : listeners)
        listener->OnResultsContentsChanged(*this);
}

void CResults::NotifyPositionsChanged()
{
    // A copy, for the same reason as above.
    const auto listeners = m_listeners;
    for (auto* listener : listeners)
        listener->OnResultsPositionsChanged(*this);
}

} // namespace orv

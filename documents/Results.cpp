// Scan results and the per-item results list.
#include "documents/Results.h"

#include "documents/ScanItem.h"
#include "documents/ScanSetStrings.h"

#include <algorithm>

namespace orv
{
CResult::CResult(SKey, Kind kind, AlertLevelConstants level, uint32_t code,
                 std::shared_ptr<const std::string> text)
    : m_kind(kind), m_level(level), m_code(code), m_text(std::move(text))
{
}

const std::string& CResult::EmptyText()
{
    static const std::string empty;
    return empty;
}

std::shared_ptr<CResult> CResult::MakeError(AlertLevelConstants level, uint32_t code,
                                            std::string description)
{
    return std::make_shared<CResult>(SKey{}, kindError, level, code,
                                     std::make_shared<const std::string>(std::move(description)));
}

std::shared_ptr<CResult> CResult::MakeMessage(AlertLevelConstants level, uint32_t code,
                                              std::string description, SResultPosition start,
                                              SResultPosition end)
{
    auto result =
        std::make_shared<CResult>(SKey{}, kindMessage, level, code,
                                  std::make_shared<const std::string>(std::move(description)));
    result->SetRange(start, end);
    return result;
}

std::shared_ptr<CResult> CResult::MakeMatch(std::shared_ptr<CToken> token, SResultPosition start,
                                            SResultPosition end, std::string lineText, bool tagged)
{
    return MakeMatch(std::move(token), start, end,
                     std::make_shared<const std::string>(std::move(lineText)), tagged);
}

std::shared_ptr<CResult> CResult::MakeMatch(std::shared_ptr<CToken> token, SResultPosition start,
                                            SResultPosition end,
                                            std::shared_ptr<const std::string> lineText,
                                            bool tagged)
{
    // Levels past Ignore come only from damaged files; they count as Ignore.
    const auto level =
        static_cast<AlertLevelConstants>(std::min<uint32_t>(token->AlertLevel(), alertIgnore));
    auto result = std::make_shared<CResult>(SKey{}, kindMatch, level, MatchCode(level, tagged),
                                            std::move(lineText));
    result->m_token = std::move(token);
    result->m_tagged = tagged;
    result->SetRange(start, end);
    return result;
}

uint32_t CResult::MatchCode(AlertLevelConstants level, bool tagged)
{
    return uint32_t(rescodeCriticalMatch)
           << std::min<uint32_t>(level, alertIgnore) << (tagged ? 4 : 0);
}

void CResult::SetRange(SResultPosition start, SResultPosition end)
{
    m_start = start;
    m_end = end;
}

std::string CResult::AlertLevelAsString() const
{
    return CToken::AlertLevelText(m_level);
}

std::string CResult::PositionAsString() const
{
    if (!HasPosition())
        return {};
    return ScanSetFormat(idsResultPosition, m_start.line + 1, m_start.column + 1) +
           ScanSetText(idsResultPositionTo) +
           ScanSetFormat(idsResultPosition, m_end.line + 1, m_end.column + 1);
}

std::shared_ptr<CResults> CResults::Create(std::shared_ptr<const CSearchCriteria> criteria)
{
    return std::shared_ptr<CResults>(new CResults(std::move(criteria)));
}

CResults::CResults(std::shared_ptr<const CSearchCriteria> criteria)
    : m_criteria(std::move(criteria))
{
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
    result->m_owner = weak_from_this();
    m_results.insert(m_results.begin() +
                         static_cast<std::ptrdiff_t>(std::min(index, m_results.size())),
                     std::move(result));
}

size_t CResults::CountPassing(uint32_t mask) const
{
    return static_cast<size_t>(std::count_if(m_results.begin(), m_results.end(),
                                             [mask](const auto& r)
                                             { return r->PassesFilter(mask); }));
}

void CResults::Clear()
{
    m_results.clear();
    m_fileTime = 0;
    m_finished = false;
    m_failed = false;
}

void CResults::AddListener(IResultsListener* listener)
{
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
    const auto listeners = m_listeners;
    for (auto* listener : listeners)
        listener->OnResultsPositionsChanged(*this);
}

} // namespace orv

// What a scan spent on each token: for orvane-cli's --timings, which shows
// the rules that make a scan slow.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv
{

class CToken;

struct STokenTiming
{
    std::uint64_t tried = 0;         // positions where its search or exclude tree was tried
    std::uint64_t matches = 0;       // matches of its search tree, before the merge rules
    std::uint64_t excludeRanges = 0; // matches of its exclude tree
    std::chrono::nanoseconds time{};
};

class CTokenTimings
{
public:
    void Add(const CToken* token, const STokenTiming& timing)
    {
        const std::lock_guard lock(m_mutex);
        auto& total = m_byToken[token];
        total.tried += timing.tried;
        total.matches += timing.matches;
        total.excludeRanges += timing.excludeRanges;
        total.time += timing.time;
    }

    // Every token timed, the costliest first.
    [[nodiscard]] std::vector<std::pair<const CToken*, STokenTiming>> Sorted() const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<std::pair<const CToken*, STokenTiming>> sorted(m_byToken.begin(), m_byToken.end());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second.time > b.second.time; });
        return sorted;
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<const CToken*, STokenTiming> m_byToken;
};

} // namespace orv

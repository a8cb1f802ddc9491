// Match ranges of one file: a token's own ranges and exclude ranges (the
// insertion rule) and the file's merged list (the merge rule with obstruction).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <memory_resource>
#include <vector>

namespace orv
{

class CToken;

struct CMatchRange
{
    std::uint32_t start = 0;
    std::uint32_t end = 0; // exclusive
    bool tagged = false;   // inside a tagged region (always false for exclude ranges)
    const std::shared_ptr<CToken>* token = nullptr; // set when the range enters the file's list
};

// Keeps only ranges not contained in an earlier one: `^n` on "1999" gives one range.
class CMatchRangeList
{
public:
    void Insert(const CMatchRange& range);
    // Empties the list and keeps its storage for the next token.
    void Clear();
    [[nodiscard]] const std::vector<CMatchRange>& Ranges() const { return m_ranges; }
    [[nodiscard]] bool Empty() const { return m_ranges.empty(); }

private:
    std::vector<CMatchRange> m_ranges;
    std::uint32_t m_maxStart = 0;
    std::uint32_t m_maxEnd = 0;
};

// Answers "does an exclude range hold [start, end) whole?" for matches met
// from left to right, in one pass over an exclude list built from left to right.
class CExcludeFilter
{
public:
    explicit CExcludeFilter(const CMatchRangeList& excludes) : m_ranges(excludes.Ranges()) {}
    [[nodiscard]] bool Excludes(std::uint32_t start, std::uint32_t end);

private:
    const std::vector<CMatchRange>& m_ranges;
    std::size_t m_next = 0;
    std::uint32_t m_maxEnd = 0;
    bool m_any = false;
};

// Whether range a is obstructed by range b, with the obstruction option on.
[[nodiscard]] bool IsObstructedBy(const CMatchRange& a, const CMatchRange& b);

// The file's match list, merged token by token.
class CFileMatchList
{
public:
    // The list's nodes come from `memory`: a scanner keeps a pool from file to
    // file, so a file's thousands of ranges cost no calls to the heap.
    explicit CFileMatchList(bool obstructionUsed,
                            std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : m_ranges(memory), m_obstruction(obstructionUsed)
    {
    }
    CFileMatchList(const CFileMatchList&) = delete;
    CFileMatchList& operator=(const CFileMatchList&) = delete;

    // Merges one token's ranges (in their list order) by the merge rule.
    void MergeToken(const CMatchRangeList& ranges, const std::shared_ptr<CToken>& token);
    [[nodiscard]] const std::pmr::list<CMatchRange>& Ranges() const { return m_ranges; }

private:
    void Merge(const CMatchRange& range, std::pmr::list<CMatchRange>::iterator& from);

    std::pmr::list<CMatchRange> m_ranges;
    bool m_obstruction;
};

} // namespace orv

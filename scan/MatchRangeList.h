// Match ranges of one file: a token's own ranges and exclude ranges (the
// insertion rule) and the file's merged list (the merge rule with obstruction).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace orv
{

class CToken;

// 16 bytes: a file can have hundreds of thousands.
struct CMatchRange
{
    std::uint32_t start = 0;
    std::uint32_t end = 0; // exclusive
    // The token's number in the file's token list (0 for exclude ranges).
    std::uint32_t token = 0;
    bool tagged = false; // inside a tagged region (always false for exclude ranges)
};

// Keeps only ranges not contained in an earlier one: `^n` on "1999" gives one range.
class CMatchRangeList
{
public:
    void Insert(const CMatchRange& range)
    {
        // Ranges arrive from left to right, so every entry begins before the
        // new one and the rule comes down to "drop it when an entry reaches its end".
        if (m_ranges.empty() || range.start <= m_maxStart)
            return InsertAnywhere(range);
        if (m_maxEnd >= range.end)
            return;
        m_ranges.push_back(range);
        m_maxStart = range.start;
        m_maxEnd = range.end;
    }
    // Empties the list and keeps its storage for the next token.
    void Clear();
    // Makes room for `count` ranges, so a token's list grows at most once.
    void Reserve(std::size_t count) { m_ranges.reserve(count); }
    // Gives the storage back when it holds more than `count` ranges.
    void Trim(std::size_t count);
    [[nodiscard]] const std::vector<CMatchRange>& Ranges() const { return m_ranges; }
    [[nodiscard]] bool Empty() const { return m_ranges.empty(); }

private:
    // Insert for a range that does not begin after every entry.
    void InsertAnywhere(const CMatchRange& range);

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

// Whether range a (of token `tokenA`) is obstructed by range b (of
// `tokenB`), with the obstruction option on.
[[nodiscard]] bool IsObstructedBy(const CMatchRange& a, const CToken& tokenA, const CMatchRange& b,
                                  const CToken& tokenB);

// The file's match list, merged token by token.
class CFileMatchList
{
public:
    // The list's storage, which a scanner reuses from file to file so that a
    // file's thousands of ranges cost no calls to the heap: the list in its
    // order, and room for the next token's merge.
    struct SStorage
    {
        std::vector<CMatchRange> list;
        std::vector<CMatchRange> spare;
    };

    // `tokens` are the file's tokens that ranges number.
    CFileMatchList(bool obstructionUsed, std::span<const std::shared_ptr<CToken>> tokens, SStorage& storage);
    CFileMatchList(const CFileMatchList&) = delete;
    CFileMatchList& operator=(const CFileMatchList&) = delete;

    // Makes room for `count` ranges in all.
    void Reserve(std::size_t count) { m_list.reserve(count); }
    // Starts a window of the text: the ranges merged from now on meet none of
    // those before it (none crosses the window's edge), so they are merged
    // among themselves and go after them.
    void BeginWindow() { m_windowStart = m_list.size(); }
    // Merges the ranges of token number `token`, which they carry, in their
    // list order by the merge rule.
    void MergeToken(const CMatchRangeList& ranges, std::uint32_t token);
    // Ranges of tokens that do not only obstruct (not Ignore): the results the list makes.
    [[nodiscard]] std::size_t ResultCount() const { return m_resultCount; }
    [[nodiscard]] auto begin() const { return m_list.cbegin(); }
    [[nodiscard]] auto end() const { return m_list.cend(); }

private:
    [[nodiscard]] bool MakesResult(std::uint32_t token) const;
    [[nodiscard]] bool Obstructs(const CMatchRange& b, const CMatchRange& a) const;
    struct SWalk;
    static constexpr std::size_t kObstructed = ~std::size_t{0};
    // Moves the walk's start past the entries that end before `range` begins.
    static void Settle(SWalk& walk, const CMatchRange& range);
    // Walks from the start over the entries `range` meets, dropping those it
    // obstructs: where it goes among them, or kObstructed when one of them
    // obstructs it.
    [[nodiscard]] std::size_t Place(SWalk& walk, const CMatchRange& range);

    std::vector<CMatchRange>& m_list;
    std::vector<CMatchRange>& m_spare;
    std::span<const std::shared_ptr<CToken>> m_tokens;
    bool m_obstruction;
    std::size_t m_resultCount = 0;
    std::size_t m_windowStart = 0;
};

} // namespace orv

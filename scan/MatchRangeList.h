// Match ranges of one file: a token's own ranges and exclude ranges (the
// insertion rule) and the file's merged list (the merge rule with obstruction).
#pragma once

#include <cstdint>
#include <iterator>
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
    // The token's number in the file's token list; set when the range enters the file's list.
    std::uint32_t token = 0;
    bool tagged = false; // inside a tagged region (always false for exclude ranges)
};

// Keeps only ranges not contained in an earlier one: `^n` on "1999" gives one range.
class CMatchRangeList
{
public:
    void Insert(const CMatchRange& range);
    // Empties the list and keeps its storage for the next token.
    void Clear();
    // Makes room for `count` ranges, so a token's list grows at most once.
    void Reserve(std::size_t count) { m_ranges.reserve(count); }
    // Gives the storage back when it holds more than `count` ranges.
    void Trim(std::size_t count);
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

// Whether range a (of token `tokenA`) is obstructed by range b (of
// `tokenB`), with the obstruction option on.
[[nodiscard]] bool IsObstructedBy(const CMatchRange& a, const CToken& tokenA, const CMatchRange& b,
                                  const CToken& tokenB);

// The file's match list, merged token by token.
class CFileMatchList
{
public:
    // The list's storage: ranges linked by their numbers in the vector.
    struct SNode
    {
        CMatchRange range;
        std::uint32_t next; // kEnd after the last
    };

    class CIterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CMatchRange;
        using difference_type = std::ptrdiff_t;
        using pointer = const CMatchRange*;
        using reference = const CMatchRange&;

        CIterator() = default;
        CIterator(const SNode* nodes, std::uint32_t at) : m_nodes(nodes), m_at(at) {}
        reference operator*() const { return m_nodes[m_at].range; }
        pointer operator->() const { return &m_nodes[m_at].range; }
        CIterator& operator++()
        {
            m_at = m_nodes[m_at].next;
            return *this;
        }
        CIterator operator++(int)
        {
            auto old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const CIterator& a, const CIterator& b) { return a.m_at == b.m_at; }

    private:
        const SNode* m_nodes = nullptr;
        std::uint32_t m_at = 0;
    };

    // `tokens` are the file's tokens that ranges number. The list is kept in
    // `nodes`, which a scanner reuses from file to file, so a file's
    // thousands of ranges cost no calls to the heap.
    CFileMatchList(bool obstructionUsed, std::span<const std::shared_ptr<CToken>> tokens,
                   std::vector<SNode>& nodes);
    CFileMatchList(const CFileMatchList&) = delete;
    CFileMatchList& operator=(const CFileMatchList&) = delete;

    // Makes room for `count` more ranges.
    void Reserve(std::size_t count) { m_nodes.reserve(m_nodes.size() + count); }
    // Merges the ranges of token number `token` (in their list order) by the merge rule.
    void MergeToken(const CMatchRangeList& ranges, std::uint32_t token);
    // Ranges of tokens that do not only obstruct (not Ignore): the results the list makes.
    [[nodiscard]] std::size_t ResultCount() const { return m_resultCount; }
    [[nodiscard]] CIterator begin() const { return {m_nodes.data(), m_nodes[kHead].next}; }
    [[nodiscard]] CIterator end() const { return {m_nodes.data(), kEnd}; }

private:
    // Node 0 is the head; no node links back to it, so 0 also ends the list.
    static constexpr std::uint32_t kHead = 0;
    static constexpr std::uint32_t kEnd = 0;

    void Merge(const CMatchRange& range, bool makesResult, std::uint32_t& beforeFrom);
    [[nodiscard]] bool MakesResult(std::uint32_t token) const;
    [[nodiscard]] bool Obstructs(const CMatchRange& b, const CMatchRange& a) const;

    std::vector<SNode>& m_nodes;
    std::span<const std::shared_ptr<CToken>> m_tokens;
    bool m_obstruction;
    std::size_t m_resultCount = 0;
};

} // namespace orv

// CResultBlock: storage for the match results of one file scan.
#pragma once

#include "documents/Results.h"

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace orv
{

// Holds a scan's match results, their line texts and their tokens. A list
// holds the block for its results, and a result handed out shares the
// block's count, so the block lives while any of its results does; a file's
// hundreds of thousands of matches then cost one allocation and no counted
// pointer of their own.
class CResultBlock
{
public:
    // Room for `capacity` matches of the tokens numbered 0 to tokenCount - 1.
    [[nodiscard]] static std::shared_ptr<CResultBlock> Create(std::size_t capacity, std::size_t tokenCount);
    ~CResultBlock();
    CResultBlock(const CResultBlock&) = delete;
    CResultBlock& operator=(const CResultBlock&) = delete;

    // Room for a line text of `size` bytes for the matches that follow, ended
    // by a NUL already in place; the caller writes the text. It lives as long
    // as the block, and texts share a few allocations rather than one each.
    [[nodiscard]] char* AddText(std::size_t size);
    // A match of token number `tokenIndex`, which is `token`, for a list to
    // insert along with the block; throws std::length_error when the block is full.
    CResult& AddMatch(std::size_t tokenIndex, const std::shared_ptr<CToken>& token, SResultPosition start,
                      SResultPosition end, const char* lineText, bool tagged)
    {
        // Inline, with the checks and a token's first match out of line: a
        // scan adds one per match.
        if (m_count == m_capacity || tokenIndex >= m_tokens.size() || !m_tokens[tokenIndex])
            PrepareMatch(tokenIndex, token);
        const auto level = m_levels[tokenIndex];
        auto* result = new (m_results + m_count) CResult(CResult::kindMatch, level, CResult::MatchCode(level, tagged),
                                                         lineText, &m_tokens[tokenIndex], tagged, start, end);
        ++m_count;
        return *result;
    }

    [[nodiscard]] std::size_t Count() const { return m_count; }
    // The matches added so far, in the order they were added.
    [[nodiscard]] std::span<CResult> Records() { return {m_results, m_count}; }

private:
    CResultBlock(std::size_t capacity, std::size_t tokenCount);
    // Throws when the block is full or the token's number is out of range;
    // keeps the token and its level on its first match.
    void PrepareMatch(std::size_t tokenIndex, const std::shared_ptr<CToken>& token);

    CResult* m_results;
    std::size_t m_count = 0;
    std::size_t m_capacity;
    std::vector<std::shared_ptr<CToken>> m_tokens; // by number, set when first used
    std::vector<AlertLevelConstants> m_levels;     // their match levels, set with them
    std::vector<std::unique_ptr<char[]>> m_textChunks;
    char* m_textFree = nullptr; // the unused end of the last chunk
    std::size_t m_textRoom = 0;
    std::size_t m_nextChunk = kFirstTextChunk;
    static constexpr std::size_t kFirstTextChunk = 512;
    static constexpr std::size_t kMaxTextChunk = 64 << 10;
};

} // namespace orv

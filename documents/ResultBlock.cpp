// CResultBlock: storage for the match results of one file scan.
#include "documents/ResultBlock.h"

#include "documents/Token.h"

#include <algorithm>
#include <stdexcept>

namespace orv
{

std::shared_ptr<CResultBlock> CResultBlock::Create(std::size_t capacity, std::size_t tokenCount)
{
    return std::shared_ptr<CResultBlock>(new CResultBlock(capacity, tokenCount));
}

CResultBlock::CResultBlock(std::size_t capacity, std::size_t tokenCount)
    : m_results(std::allocator<CResult>().allocate(capacity)), m_capacity(capacity), m_tokens(tokenCount),
      m_levels(tokenCount)
{
}

CResultBlock::~CResultBlock()
{
    std::destroy_n(m_results, m_count);
    std::allocator<CResult>().deallocate(m_results, m_capacity);
}

char* CResultBlock::AddText(std::size_t size)
{
    const std::size_t needed = size + 1;
    if (needed > m_textRoom)
    {
        // Chunks double up to a limit: a file with one match pays for one
        // short text, one with millions for few allocations.
        const std::size_t chunk = std::max(needed, m_nextChunk);
        m_textChunks.push_back(std::make_unique_for_overwrite<char[]>(chunk));
        m_textFree = m_textChunks.back().get();
        m_textRoom = chunk;
        m_nextChunk = std::min(chunk * 2, kMaxTextChunk);
    }
    char* const text = m_textFree;
    text[size] = '\0';
    m_textFree += needed;
    m_textRoom -= needed;
    return text;
}

void CResultBlock::PrepareMatch(std::size_t tokenIndex, const std::shared_ptr<CToken>& token)
{
    if (m_count == m_capacity)
        throw std::length_error("result block full");
    auto& kept = m_tokens.at(tokenIndex);
    if (!kept)
    {
        kept = token;
        m_levels[tokenIndex] = CResult::MatchLevel(*token);
    }
}

} // namespace orv

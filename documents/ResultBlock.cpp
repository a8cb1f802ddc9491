// CResultBlock: storage for the match results of one file scan.
#include "documents/ResultBlock.h"

#include "documents/Token.h"

#include <stdexcept>

namespace orv
{

std::shared_ptr<CResultBlock> CResultBlock::Create(std::size_t capacity, std::size_t tokenCount)
{
    return std::shared_ptr<CResultBlock>(new CResultBlock(capacity, tokenCount));
}

CResultBlock::CResultBlock(std::size_t capacity, std::size_t tokenCount)
    : m_results(std::allocator<CResult>().allocate(capacity)), m_capacity(capacity),
      m_tokens(tokenCount)
{
}

CResultBlock::~CResultBlock()
{
    std::destroy_n(m_results, m_count);
    std::allocator<CResult>().deallocate(m_results, m_capacity);
}

const std::string* CResultBlock::AddText(std::string text)
{
    return &m_texts.emplace_back(std::move(text));
}

std::shared_ptr<CResult> CResultBlock::AddMatch(std::size_t tokenIndex,
                                                const std::shared_ptr<CToken>& token,
                                                SResultPosition start, SResultPosition end,
                                                const std::string* lineText, bool tagged)
{
    if (m_count == m_capacity)
        throw std::length_error("result block full");
    auto& kept = m_tokens.at(tokenIndex);
    if (!kept)
        kept = token;
    const auto level = CResult::MatchLevel(*token);
    auto* result = new (m_results + m_count)
        CResult(CResult::kindMatch, level, CResult::MatchCode(level, tagged), lineText, &kept,
                tagged, start, end);
    ++m_count;
    return {shared_from_this(), result};
}

} // namespace orv

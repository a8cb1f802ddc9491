// Scanning one source file: read it whole, run the tag pass, match every
// applicable token at every position and turn surviving matches into results.
#include "scan/FileScanner.h"

#include "documents/ResultBlock.h"
#include "documents/Results.h"
#include "documents/SearchCriteria.h"
#include "expressions/GrepNode.h"
#include "filetypes/FileType.h"
#include "scan/LineIndex.h"
#include "scan/MatchRangeList.h"
#include "scan/ScanStrings.h"
#include "scan/TagPass.h"
#include "scan/TokenPrefilter.h"

#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv
{
namespace
{

constexpr bool IsLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

SResultPosition ToResultPosition(CTextPos pos)
{
    return {pos.line, pos.column};
}

// Copies `size` bytes of a line with tabs, vertical tabs and form feeds as
// blanks. Lines are short, so the bytes a 16-byte loop leaves over would
// take as long one by one as the rest: the last block overlaps the one
// before instead, and 8 to 15 bytes take two overlapping halves.
void CopyAsBlanks(char* to, const char* from, std::size_t size)
{
#if defined(__SSE2__)
    const auto blanked = [](__m128i bytes)
    {
        const __m128i space = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\v'))),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\f')));
        return _mm_or_si128(_mm_andnot_si128(space, bytes),
                            _mm_and_si128(space, _mm_set1_epi8(' ')));
    };
    if (size >= 16)
    {
        const auto block = [&](std::size_t at)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                             blanked(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at))));
        };
        for (std::size_t at = 0; at + 16 <= size; at += 16)
            block(at);
        block(size - 16);
        return;
    }
    if (size >= 8)
    {
        const auto half = [&](std::size_t at)
        {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + at),
                             blanked(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + at))));
        };
        half(0);
        half(size - 8);
        return;
    }
#endif
    for (std::size_t i = 0; i < size; ++i)
        to[i] = (from[i] == '\t' || from[i] == '\v' || from[i] == '\f') ? ' ' : from[i];
}

// The line text of a match result, kept in `block`: line number `line`
// without its terminator, leading white space left out and later white space
// as blanks, cut after kMaxLineText bytes.
const char* AddLineText(CResultBlock& block, std::string_view text, const CLineIndex& lines,
                        std::size_t line)
{
    std::string_view whole = lines.Line(text, line);
    while (!whole.empty() && IsLineSpace(whole.front()))
        whole.remove_prefix(1);
    const std::string_view kept = whole.substr(0, kMaxLineText);
    char* const to = block.AddText(kept.size());
    CopyAsBlanks(to, kept.data(), kept.size());
    return to;
}

} // namespace

bool CFileScanner::ScanFile(const std::string& path, const CSearchCriteria& criteria,
                            CResults& results, std::uint64_t maxSize)
{
    m_fileSize = 0;
    results.SetFileName(path);
    const CFileType* fileType = criteria.FindFileTypeFor(path);
    if (!fileType)
    {
        results.Add(CResult::MakeError(alertInformation, rescodeUnknownFileType,
                                       ScanText(idsScanUnknownFileType)));
        return true;
    }
    results.SetFileType(fileType);

    std::string_view text;
    std::string error;
    CSourceFile file;
    const bool opened = file.Open(path);
    if (opened)
    {
        m_fileSize = file.Size();
        if (m_fileSize > maxSize)
            return false;
    }
    if (!opened || !m_buffer.Read(file, text, error))
    {
        results.Add(CResult::MakeError(alertCritical, rescodeFileOpenError,
                                       file.IsOpen() ? error : file.Error()));
        results.SetFailed(true);
        return true;
    }
    results.SetFileTime(file.LastWriteTime());
    file.Close();
    ScanContents(text, *fileType, criteria, results);
    return true;
}

void CFileScanner::ScanContents(std::string_view text, const CFileType& fileType,
                                const CSearchCriteria& criteria, CResults& results)
{
    std::optional<CLineIndex> lines;
    CTaggedRegions tagged;
    const auto indexAndTagPass = [&]
    {
        lines.emplace(text);
        if (criteria.Options() & scanoptShowTaggedMatches)
            return;
        auto outcome = RunTagPass(text, *lines, fileType.StartComment(), fileType.EndComment());
        for (const auto& tag : outcome.results)
            results.Add(CResult::MakeMessage(tag.alertLevel, tag.code, ScanText(tag.text),
                                             ToResultPosition(tag.start),
                                             ToResultPosition(tag.end)));
        tagged = std::move(outcome.tagged);
    };

    // Every tree's matches in position order, then the insertion and merge
    // rules token by token exactly as the per-token loop feeds them.
    const auto& tokens = fileType.Tokens();
    const std::size_t partCount = Find(text, tokens, indexAndTagPass);
    if (partCount == 0 || IsCancelled())
        return;
    const CTokenMatchFinder* const finders[] = {&m_finder, &m_laterFinder};
    const std::span parts(finders, partCount);
    CFileMatchList matches(criteria.ObstructionUsed(), tokens, m_merged);
    std::size_t found = 0;
    for (const auto* part : parts)
        for (std::size_t i = 0; i < tokens.size(); ++i)
            found += part->SearchMatches(i).size();
    matches.Reserve(found);
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        const auto& token = tokens[i];
        if (!token->SearchTree())
            continue; // a token that did not compile takes no part
        m_excludes.Clear();
        std::size_t candidates = 0;
        for (const auto* part : parts)
        {
            for (const auto& match : part->ExcludeMatches(i))
                m_excludes.Insert({match.start, match.end, 0, false});
            candidates += part->SearchMatches(i).size();
        }
        m_found.Clear();
        m_found.Reserve(candidates);
        CExcludeFilter filter(m_excludes);
        for (const auto* part : parts)
            for (const auto& match : part->SearchMatches(i))
                if (!filter.Excludes(match.start, match.end))
                    m_found.Insert({match.start, match.end, static_cast<std::uint32_t>(i),
                                    tagged.Contains(match.start, match.end)});
        matches.MergeToken(m_found, static_cast<std::uint32_t>(i));
        // The merge's lists and then the results need the memory more.
        m_finder.Trim(i, kKeptRanges);
        if (parts.size() > 1)
            m_laterFinder.Trim(i, kKeptRanges);
    }
    m_found.Trim(kKeptRanges);
    m_excludes.Trim(kKeptRanges);
    if (m_merged.spare.capacity() > kKeptRanges)
        m_merged.spare = std::vector<CMatchRange>();

    AddMatchResults(text, *lines, tokens, matches, results);
    if (m_merged.list.capacity() > kKeptRanges)
        m_merged = CFileMatchList::SStorage();
}

std::size_t CFileScanner::Find(std::string_view text,
                               const std::vector<std::shared_ptr<CToken>>& tokens,
                               const std::function<void()>& meanwhile)
{
    const std::size_t split =
        m_help != nullptr && text.size() >= kSplitBytes && m_finder.Loop() == MatchLoop::prefiltered
            ? CTreePrefilter::SplitPoint(text)
            : 0;
    if (split == 0)
    {
        meanwhile();
        return m_finder.Find(text, tokens, m_cancel) ? 1 : 0;
    }
    bool laterFound = false;
    const auto later = [&] {
        laterFound = m_laterFinder.Find(text, tokens, m_cancel, {split, text.size()});
    };
    m_help->Offer(later);
    // The job refers to this frame: it is collected however the frame is left.
    struct SCollector
    {
        IScanHelp& help;
        bool collected = false;
        bool Collect()
        {
            collected = true;
            return help.Collect();
        }
        ~SCollector()
        {
            if (collected)
                return;
            try
            {
                static_cast<void>(help.Collect());
            }
            catch (...)
            {
                // The first half's failure is the one to report.
            }
        }
    } collector{*m_help};
    // The helper starts late and reads text this thread has in its cache,
    // so this thread's other work on the text goes first.
    meanwhile();
    const bool found = m_finder.Find(text, tokens, m_cancel, {0, split});
    if (!collector.Collect())
        later();
    return found && laterFound ? 2 : 0;
}

void CFileScanner::AddMatchResults(std::string_view text, const CLineIndex& lines,
                                   const std::vector<std::shared_ptr<CToken>>& tokens,
                                   const CFileMatchList& matches, CResults& results)
{
    // Matches of Ignore tokens only obstruct others; the rest become results,
    // all in one block, and the matches of one line share its text.
    const std::size_t count = matches.ResultCount();
    if (count == 0)
        return;
    const auto block = CResultBlock::Create(count, tokens.size());
    std::int32_t textLine = -1;
    const char* lineText = nullptr;
    for (const auto& range : matches)
    {
        const auto& token = tokens[range.token];
        if (token->AlertLevel() == alertIgnore)
            continue;
        const auto start = lines.PositionOf(range.start, textLine);
        if (start.line != textLine)
        {
            textLine = start.line;
            lineText = AddLineText(*block, text, lines, static_cast<std::size_t>(start.line));
        }
        block->AddMatch(range.token, token, ToResultPosition(start),
                        ToResultPosition(lines.PositionOf(range.end, textLine)), lineText,
                        range.tagged);
    }
    m_matches += block->Count();
    results.InsertByStart(block, block->Records());
}

} // namespace orv

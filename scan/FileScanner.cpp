// Scanning one source file: read it whole, run the tag pass, match every
// applicable token at every position and turn surviving matches into results.
#include "scan/FileScanner.h"

#include "platform/TextDecoding.h"

#include "documents/ResultBlock.h"
#include "documents/Results.h"
#include "documents/SearchCriteria.h"
#include "expressions/GrepNode.h"
#include "filetypes/FileType.h"
#include "platform/TextDecoding.h"
#include "scan/LineIndex.h"
#include "scan/MatchRangeList.h"
#include "scan/ScanStrings.h"
#include "scan/TagPass.h"
#include "scan/TokenMatchFinder.h"

#include <algorithm>
#include <bit>
#include <span>
#include <utility>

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
    const auto blanked = [](__m128i bytes) {
        const __m128i space = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\v'))),
            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\f')));
        return _mm_or_si128(_mm_andnot_si128(space, bytes), _mm_and_si128(space, _mm_set1_epi8(' ')));
    };
    if (size >= 16)
    {
        const auto block = [&](std::size_t at) {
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
        const auto half = [&](std::size_t at) {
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

// How many bytes of white space `line` begins with. Indented code has
// dozens, which a byte at a time cost as much as copying the rest.
std::size_t LeadingLineSpace(std::string_view line)
{
    std::size_t at = 0;
#if defined(__SSE2__)
    for (; at + 16 <= line.size(); at += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
        const __m128i space = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\v')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\f'))));
        const auto other = ~static_cast<unsigned>(_mm_movemask_epi8(space)) & 0xFFFFu;
        if (other != 0)
            return at + static_cast<std::size_t>(std::countr_zero(other));
    }
#endif
    while (at < line.size() && IsLineSpace(line[at]))
        ++at;
    return at;
}

// A line without its terminator and leading white space.
std::string_view ShownLine(std::string_view text, const CLineIndex& lines, const CLineIndex::SNearLine& line)
{
    std::string_view whole = lines.Line(text, line);
    whole.remove_prefix(LeadingLineSpace(whole));
    return whole;
}

// Moves a cut back to the start of a UTF-8 sequence, so that no character is split.
std::size_t CharacterStart(std::string_view text, std::size_t at)
{
    for (int back = 0; back < 3 && at > 0 && at < text.size() && (text[at] & 0xC0) == 0x80; ++back)
        --at;
    return at;
}

// Where the text of a match at `column` of a shown line begins: the line's
// start, or on a line longer than kMaxLineText a window of kLineTextWindow
// bytes placed on a grid by the column alone, so that a file's results are
// the same however its scan was cut into parts; the column lies a quarter in
// or more.
std::size_t WindowStart(std::string_view shown, std::size_t column)
{
    constexpr std::size_t kStep = kLineTextWindow / 2;
    if (shown.size() <= kMaxLineText || column < kStep)
        return 0;
    return CharacterStart(shown, column / kStep * kStep - kStep / 2);
}

// The line text of a match result, kept in `block`: the shown line with its
// white space as blanks; a window of a long line has "…" (U+2026) where the
// line goes on.
struct SLineText
{
    const char* text;
    std::size_t from; // the window in the shown line
};

SLineText AddLineText(CResultBlock& block, std::string_view shown, std::size_t from)
{
    static constexpr std::string_view kMark = "\xE2\x80\xA6";
    const std::size_t to = shown.size() <= kMaxLineText
                               ? shown.size()
                               : CharacterStart(shown, std::min(shown.size(), from + kLineTextWindow));
    const std::string_view head = from > 0 ? kMark : std::string_view();
    const std::string_view tail = to < shown.size() ? kMark : std::string_view();
    char* const text = block.AddText(head.size() + (to - from) + tail.size());
    std::copy(head.begin(), head.end(), text);
    CopyAsBlanks(text + head.size(), shown.data() + from, to - from);
    std::copy(tail.begin(), tail.end(), text + head.size() + (to - from));
    return {text, from};
}

// A job offered to another thread, which the caller runs itself when no
// thread took it. The job refers to the caller's frame, so it is collected
// however that frame is left.
class CSharedJob
{
public:
    CSharedJob(IScanHelp& help, std::function<void()> job) : m_help(help), m_job(std::move(job))
    {
        m_help.Offer(m_job);
    }
    CSharedJob(const CSharedJob&) = delete;
    CSharedJob& operator=(const CSharedJob&) = delete;
    ~CSharedJob()
    {
        if (m_finished)
            return;
        try
        {
            static_cast<void>(m_help.Collect());
        }
        catch (...)
        {
            // The caller's own failure is the one to report.
        }
    }
    // Waits for the job to end, wherever it runs.
    void Finish()
    {
        m_finished = true;
        if (!m_help.Collect())
            m_job();
    }

private:
    IScanHelp& m_help;
    const std::function<void()> m_job;
    bool m_finished = false;
};

} // namespace

bool CFileScanner::ScanFile(const std::string& path, const CSearchCriteria& criteria, CResults& results,
                            std::uint64_t maxSize)
{
    m_fileSize = 0;
    results.SetFileName(path);
    const CFileType* fileType = criteria.FindFileTypeFor(path);
    if (!fileType)
    {
        results.Add(CResult::MakeError(alertInformation, rescodeUnknownFileType, ScanText(idsScanUnknownFileType)));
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
        results.Add(CResult::MakeError(alertCritical, rescodeFileOpenError, file.IsOpen() ? error : file.Error()));
        results.SetFailed(true);
        return true;
    }
    results.SetFileTime(file.LastWriteTime());
    file.Close();
    const Utf16Order order = Utf16ByteOrder(text);
    if (order == Utf16Order::none)
    {
        ScanContents(text, *fileType, criteria, results);
        return true;
    }
    // UTF-16 is scanned as UTF-8, and positions are given back in the
    // file's own code units; tags are read in the decoded text.
    DecodeUtf16(text, order, m_decoded);
    ScanContents(m_decoded, *fileType, criteria, results);
    ToUtf16Columns(m_decoded, results);
    return true;
}

SResultPosition CFileScanner::Utf16Position(std::string_view utf8, SResultPosition position) const
{
    if (std::size_t(position.line) >= m_lines.LineCount())
        return position;
    const std::string_view line = utf8.substr(m_lines.LineStart(std::size_t(position.line)));
    position.column = static_cast<std::int32_t>(CountUtf16Units(line.substr(0, std::size_t(position.column))));
    return position;
}

void CFileScanner::ToUtf16Columns(std::string_view utf8, CResults& results) const
{
    for (CResult* result : results.Items())
        if (result->HasPosition())
            result->SetRange(Utf16Position(utf8, result->Start()), Utf16Position(utf8, result->End()));
    if (const auto stop = results.StoppedAtNul())
        results.SetStoppedAtNul(Utf16Position(utf8, *stop));
}

void CFileScanner::ScanContents(std::string_view text, const CFileType& fileType, const CSearchCriteria& criteria,
                                CResults& results)
{
    // The index also finds where the text ends: at its first NUL, which the
    // results tell, as the rest of the file is not scanned.
    m_lines.Index(text);
    if (const std::size_t stop = m_lines.Size(); stop < text.size())
    {
        // The indexed text's last byte ends its last line.
        const std::size_t lines = m_lines.LineCount();
        const bool afterBreak = stop == 0 || text[stop - 1] == '\n' || text[stop - 1] == '\r';
        const std::size_t line = afterBreak ? lines : lines - 1;
        results.SetStoppedAtNul(SResultPosition{static_cast<std::int32_t>(line),
                                                static_cast<std::int32_t>(stop - m_lines.LineStart(line))});
    }
    text = text.substr(0, m_lines.Size());
    CTaggedRegions tagged;
    const auto tagPass = [&] {
        if (criteria.Options() & scanoptShowTaggedMatches)
            return;
        auto outcome = RunTagPass(text, m_lines, fileType.StartComment(), fileType.EndComment());
        for (const auto& tag : outcome.results)
            results.Add(CResult::MakeMessage(tag.alertLevel, tag.code, ScanText(tag.text), ToResultPosition(tag.start),
                                             ToResultPosition(tag.end)));
        tagged = std::move(outcome.tagged);
    };

    // Every tree's matches in position order, then the insertion and merge
    // rules token by token exactly as the per-token loop feeds them.
    const auto& tokens = criteria.TokensFor(fileType);
    const std::size_t partCount = Find(text, tokens, tagPass);
    if (partCount == 0 || IsCancelled())
        return;
    const CTokenMatchFinder* const finders[] = {&m_finder, &m_laterFinder};
    const SMergeSource source{text,
                              m_lines,
                              tokens,
                              tagged,
                              criteria.ObstructionUsed(),
                              std::span(finders, partCount),
                              FindComments(text, fileType, criteria)};
    FindWindows(source.parts, tokens.size(), text.size());
    const std::span windows(m_windows);
    // With help, the windows are shared out by their ranges on two threads.
    std::size_t half = 0;
    if (partCount > 1 && windows.size() > 1)
    {
        std::size_t total = 0;
        for (const auto& window : windows)
            total += window.ranges;
        for (std::size_t before = 0; half + 1 < windows.size() && 2 * before < total; ++half)
            before += windows[half].ranges;
        half = std::max<std::size_t>(half, 1);
    }
    std::shared_ptr<CResultBlock> blocks[2];
    if (half == 0)
    {
        blocks[0] = MergeWindows(source, windows, m_scratch[0], true);
    }
    else
    {
        CSharedJob later(*m_help,
                         [&] { blocks[1] = MergeWindows(source, windows.subspan(half), m_scratch[1], false); });
        blocks[0] = MergeWindows(source, windows.first(half), m_scratch[0], false);
        later.Finish();
        for (std::size_t i = 0; i < tokens.size(); ++i)
            TrimFound(i, partCount);
    }
    CResults::SStoredRecords runs[2];
    std::size_t runCount = 0;
    for (const auto& block : blocks)
        if (block)
        {
            m_matches += block->Count();
            runs[runCount++] = {block, block->Records()};
        }
    results.InsertByStart(std::span(runs, runCount));
}

std::size_t CFileScanner::Find(std::string_view text, const std::vector<std::shared_ptr<CToken>>& tokens,
                               const std::function<void()>& meanwhile)
{
    const std::size_t split =
        m_help != nullptr && text.size() >= m_cutting.helpBytes && m_finder.Loop() == MatchLoop::prefiltered
            ? CTreePrefilter::SplitPoint(text)
            : 0;
    if (split == 0)
    {
        meanwhile();
        return m_finder.Find(text, tokens, m_cancel) ? 1 : 0;
    }
    bool laterFound = false;
    CSharedJob later(*m_help, [&] { laterFound = m_laterFinder.Find(text, tokens, m_cancel, {split, text.size()}); });
    // The helper starts late and reads text this thread has in its cache,
    // so this thread's other work on the text goes first.
    meanwhile();
    const bool found = m_finder.Find(text, tokens, m_cancel, {0, split});
    later.Finish();
    return found && laterFound ? 2 : 0;
}

void CFileScanner::FindWindows(std::span<const CTokenMatchFinder* const> parts, std::size_t tokenCount,
                               std::size_t size)
{
    m_windows.clear();
    std::size_t total = 0;
    for (const auto* part : parts)
        for (std::size_t list = 0; list < 2 * tokenCount; ++list)
            total += part->Matches(list).size();
    const std::size_t windowRanges = std::max<std::size_t>(1, m_cutting.windowRanges);
    if (total < 2 * windowRanges)
    {
        m_windows.push_back({0, kTextEnd, total});
        return;
    }
    struct SList
    {
        const std::vector<SMatchSpan>* spans;
        std::size_t next;
    };
    std::vector<SList> lists;
    lists.reserve(parts.size() * tokenCount * 2);
    for (const auto* part : parts)
        for (std::size_t list = 0; list < 2 * tokenCount; ++list)
            lists.push_back({&part->Matches(list), 0});
    // A cut goes after every range that starts before it; one that ended
    // right at it would still come after a range starting there.
    const std::size_t step = std::max<std::size_t>(1, size / (total / windowRanges));
    std::size_t from = 0;
    std::size_t reach = 0; // the furthest end of the ranges before the cut
    std::size_t counted = 0;
    std::size_t countedBefore = 0;
    for (std::size_t cut = step; cut < size; cut += step)
    {
        for (;;)
        {
            for (auto& [spans, next] : lists)
                for (; next < spans->size() && (*spans)[next].start < cut; ++next, ++counted)
                    reach = std::max<std::size_t>(reach, (*spans)[next].end);
            if (reach < cut)
                break;
            cut = reach + 1;
        }
        if (cut >= size)
            break;
        m_windows.push_back(
            {static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(cut), counted - countedBefore});
        from = cut;
        countedBefore = counted;
    }
    m_windows.push_back({static_cast<std::uint32_t>(from), kTextEnd, total - countedBefore});
}

void CFileScanner::SeekLists(const SMergeSource& source, std::uint32_t from, std::vector<std::size_t>& next)
{
    const std::size_t listCount = 2 * source.tokens.size();
    next.clear();
    for (const auto* part : source.parts)
        for (std::size_t list = 0; list < listCount; ++list)
        {
            const auto& spans = part->Matches(list);
            next.push_back(static_cast<std::size_t>(
                std::partition_point(spans.begin(), spans.end(),
                                     [from](const SMatchSpan& span) { return span.start < from; }) -
                spans.begin()));
        }
}

std::span<const SMatchSpan> CFileScanner::TakeList(const SMergeSource& source, std::vector<std::size_t>& next,
                                                   std::size_t part, std::size_t list, std::uint32_t to)
{
    const auto& spans = source.parts[part]->Matches(list);
    auto& at = next[part * 2 * source.tokens.size() + list];
    const std::size_t first = at;
    if (to == kTextEnd)
        at = spans.size();
    else
        while (at < spans.size() && spans[at].start < to)
            ++at;
    return std::span(spans.data() + first, at - first);
}

void CFileScanner::FilterToken(const SMergeSource& source, std::span<const std::span<const SMatchSpan>> search,
                               std::span<const std::span<const SMatchSpan>> exclude, std::uint32_t token,
                               SMergeScratch& scratch)
{
    scratch.excludes.Clear();
    for (const auto& part : exclude)
        for (const auto& match : part)
            scratch.excludes.Insert({match.start, match.end, 0, false});
    scratch.found.Clear();
    std::size_t candidates = 0;
    for (const auto& part : search)
        candidates += part.size();
    scratch.found.Reserve(candidates);
    if (scratch.excludes.Empty() && source.tagged.Regions().empty())
    {
        // Most tokens exclude nothing, and most files have no tags.
        for (const auto& part : search)
            for (const auto& match : part)
                scratch.found.Insert({match.start, match.end, token, false});
        return;
    }
    CExcludeFilter filter(scratch.excludes);
    for (const auto& part : search)
        for (const auto& match : part)
            if (!filter.Excludes(match.start, match.end))
                scratch.found.Insert({match.start, match.end, token, source.tagged.Contains(match.start, match.end)});
}

std::shared_ptr<CResultBlock> CFileScanner::MergeWindows(const SMergeSource& source, std::span<const SWindow> windows,
                                                         SMergeScratch& scratch, bool alone)
{
    const auto& tokens = source.tokens;
    const std::size_t parts = source.parts.size();
    SeekLists(source, windows.front().from, scratch.next);
    CFileMatchList matches(source.obstructionUsed, tokens, scratch.merged);
    std::size_t ranges = 0;
    for (const auto& window : windows)
        ranges += window.ranges;
    matches.Reserve(ranges);
    const bool trimEach = alone && windows.size() == 1;
    std::span<const SMatchSpan> search[2];
    std::span<const SMatchSpan> exclude[2];
    for (const auto& window : windows)
    {
        matches.BeginWindow();
        for (std::size_t i = 0; i < tokens.size(); ++i)
        {
            bool found = false;
            for (std::size_t part = 0; part < parts; ++part)
            {
                search[part] = TakeList(source, scratch.next, part, 2 * i, window.to);
                exclude[part] = TakeList(source, scratch.next, part, 2 * i + 1, window.to);
                found = found || !search[part].empty();
            }
            if (!found || !tokens[i]->SearchTree())
                continue; // a token that did not compile takes no part
            const auto token = static_cast<std::uint32_t>(i);
            FilterToken(source, std::span(search, parts), std::span(exclude, parts), token, scratch);
            matches.MergeToken(scratch.found, token);
            // The merge's lists and then the results need the memory more.
            if (trimEach)
                TrimFound(i, parts);
        }
    }
    if (alone && !trimEach)
        for (std::size_t i = 0; i < tokens.size(); ++i)
            TrimFound(i, parts);
    scratch.found.Trim(kKeptRanges);
    scratch.excludes.Trim(kKeptRanges);
    if (scratch.merged.spare.capacity() > kKeptRanges)
        scratch.merged.spare = std::vector<CMatchRange>();
    auto block = MakeResults(source, matches);
    if (scratch.merged.list.capacity() > kKeptRanges)
        scratch.merged = CFileMatchList::SStorage();
    return block;
}

void CFileScanner::TrimFound(std::size_t token, std::size_t parts)
{
    m_finder.Trim(token, kKeptRanges);
    if (parts > 1)
        m_laterFinder.Trim(token, kKeptRanges);
}

std::shared_ptr<CResultBlock> CFileScanner::MakeResults(const SMergeSource& source, const CFileMatchList& matches)
{
    // Matches of Ignore tokens only obstruct others; the rest become results,
    // all in one block, and the matches of one line share its text.
    const std::size_t count = matches.ResultCount();
    if (count == 0)
        return nullptr;
    const auto& tokens = source.tokens;
    const auto& lines = source.lines;
    auto block = CResultBlock::Create(count, tokens.size());
    CLineIndex::SNearLine near;
    std::int32_t textLine = -1;
    std::string_view shown;
    SLineText lineText{};
    for (const auto& range : matches)
    {
        const auto& token = tokens[range.token];
        if (token->AlertLevel() == alertIgnore ||
            (source.comments && InsideComment(*source.comments, range.start, range.end)))
            continue;
        const auto start = lines.PositionOf(range.start, near);
        if (start.line != textLine)
            shown = ShownLine(source.text, lines, near);
        // Matches share their line's text, or on a long line its window.
        const std::size_t column = std::max<std::ptrdiff_t>(0, source.text.data() + range.start - shown.data());
        const std::size_t from = WindowStart(shown, column);
        if (start.line != textLine || from != lineText.from)
            lineText = AddLineText(*block, shown, from);
        textLine = start.line;
        block->AddMatch(range.token, token, ToResultPosition(start),
                        ToResultPosition(lines.PositionOf(range.end, near)), lineText.text, range.tagged);
    }
    return block->Count() != 0 ? block : nullptr;
}

const std::vector<SCommentRange>* CFileScanner::FindComments(std::string_view text, const CFileType& fileType,
                                                             const CSearchCriteria& criteria)
{
    if (!(criteria.Options() & scanoptLeaveOutComments))
        return nullptr;
    orv::FindComments(text, CommentSyntaxOf(fileType), m_comments);
    return &m_comments;
}

} // namespace orv

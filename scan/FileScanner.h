// Scanning one source file: read it whole, run the tag pass, match every
// applicable token at every position and turn surviving matches into results.
#pragma once

#include "documents/Results.h"
#include "scan/CommentRanges.h"
#include "scan/LineIndex.h"
#include "scan/MatchRangeList.h"
#include "scan/TextBuffer.h"
#include "scan/TokenMatchFinder.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

class CFileType;
class CResultBlock;
class CResults;
class CTaggedRegions;
class CToken;
class CSearchCriteria;

// Another thread to take part of a big file's work: a scan pool's worker,
// which takes it before its next file.
class IScanHelp
{
public:
    virtual ~IScanHelp() = default;
    // Offers `job` to another thread.
    virtual void Offer(std::function<void()> job) = 0;
    // Waits for the offered job to end when a thread took it. False when
    // none did: the job is withdrawn, for the caller to run.
    [[nodiscard]] virtual bool Collect() = 0;
};

class CFileScanner
{
public:
    // The scan stops between tokens once `cancel` is not zero.
    explicit CFileScanner(const std::atomic<std::uint32_t>& cancel) : m_cancel(cancel) {}
    CFileScanner(const CFileScanner&) = delete;
    CFileScanner& operator=(const CFileScanner&) = delete;

    // Every outcome, errors included, becomes results in `results`; nothing
    // is thrown for a file that cannot be read. The file is never written.
    // A file bigger than `maxSize` is left unread and false returned, with
    // only the list's file name and type set.
    bool ScanFile(const std::string& path, const CSearchCriteria& criteria, CResults& results,
                  std::uint64_t maxSize = kAnySize);
    static constexpr std::uint64_t kAnySize = ~std::uint64_t{0};
    // The size of the last file ScanFile opened; 0 when it opened none.
    [[nodiscard]] std::uint64_t FileSize() const { return m_fileSize; }

    // The matching half of ScanFile, over text already read (it ends at its
    // first NUL, if any): tag pass, tokens, match results.
    void ScanContents(std::string_view text, const CFileType& fileType, const CSearchCriteria& criteria,
                      CResults& results);

    // Match results created since the scanner was made.
    [[nodiscard]] std::uint64_t MatchCount() const { return m_matches; }
    [[nodiscard]] bool IsCancelled() const { return m_cancel.load(std::memory_order_relaxed) != 0; }
    [[nodiscard]] const CTextBuffer& Buffer() const { return m_buffer; }
    // The plain per-token, per-position loop stays available as the reference.
    void SetMatchLoop(MatchLoop loop)
    {
        m_finder.SetLoop(loop);
        m_laterFinder.SetLoop(loop);
    }
    // Lets another thread take half of the work on a big text; null for none.
    void SetHelp(IScanHelp* help) { m_help = help; }
    // How a text's work is cut up: help is asked for from `helpBytes` on, and
    // the merge takes windows of about `windowRanges` ranges. Small values
    // let small texts be cut.
    struct SCutting
    {
        std::size_t helpBytes = 1 << 20;
        std::size_t windowRanges = 2048;
    };
    void SetCutting(SCutting cutting) { m_cutting = cutting; }

private:
    // A token's ranges and exclude ranges, the merged list and the places
    // reached in the finders' lists, of the windows one thread merges. Kept
    // from file to file unless a file needed far more than most.
    struct SMergeScratch
    {
        CMatchRangeList found;
        CMatchRangeList excludes;
        CFileMatchList::SStorage merged;
        std::vector<std::size_t> next;
    };
    // What the merge of any window of a text reads.
    struct SMergeSource
    {
        std::string_view text;
        const CLineIndex& lines;
        const std::vector<std::shared_ptr<CToken>>& tokens;
        const CTaggedRegions& tagged;
        bool obstructionUsed;
        std::span<const CTokenMatchFinder* const> parts;
        const std::vector<SCommentRange>* comments; // null: matches in comments are kept
    };
    static constexpr std::uint32_t kTextEnd = ~std::uint32_t{0};
    // A run of the text that no range found or excluded crosses: its
    // ranges, those that start in [from, to), meet no others in the merge,
    // so that a token's merge walks only the windows where it has ranges.
    struct SWindow
    {
        std::uint32_t from = 0;
        std::uint32_t to = kTextEnd;
        std::size_t ranges = 0; // found and excluded
    };
    // Fills m_windows with the text's windows, in text order.
    void FindWindows(std::span<const CTokenMatchFinder* const> parts, std::size_t tokenCount, std::size_t size);
    // Points `next` at where each of the finders' lists reaches `from`.
    static void SeekLists(const SMergeSource& source, std::uint32_t from, std::vector<std::size_t>& next);
    // The matches of list `list` of finder `part` from `next`'s place up to
    // `to`, moving the place past them.
    static std::span<const SMatchSpan> TakeList(const SMergeSource& source, std::vector<std::size_t>& next,
                                                std::size_t part, std::size_t list, std::uint32_t to);
    // Fills scratch.found with a token's ranges in one window: its search
    // matches that no exclude match covers, each marked when it lies in
    // tagged code.
    static void FilterToken(const SMergeSource& source, std::span<const std::span<const SMatchSpan>> search,
                            std::span<const std::span<const SMatchSpan>> exclude, std::uint32_t token,
                            SMergeScratch& scratch);
    // Applies the exclude filter, the insertion rule and the merge rule token
    // by token to the ranges of `windows`, consecutive windows, and makes
    // their results; null when none. `alone` when they are the whole text:
    // the found lists are then let go once merged, as no other thread reads them.
    std::shared_ptr<CResultBlock> MergeWindows(const SMergeSource& source, std::span<const SWindow> windows,
                                               SMergeScratch& scratch, bool alone);
    // Lets go of token number `token`'s found lists in the first `parts` finders.
    void TrimFound(std::size_t token, std::size_t parts);
    // Turns a merged list into match results, in its order; null when none.
    static std::shared_ptr<CResultBlock> MakeResults(const SMergeSource& source, const CFileMatchList& matches);

    // Runs `meanwhile` and searches the text, already cut at its NUL, in two
    // halves on two threads when help is at hand (`meanwhile` then runs while
    // the helper searches): gives how many finders hold its matches,
    // m_finder's and then m_laterFinder's; 0 once cancelled.
    std::size_t Find(std::string_view text, const std::vector<std::shared_ptr<CToken>>& tokens,
                     const std::function<void()>& meanwhile);

    // A position in `utf8`, the text the lines index, with its column in
    // UTF-16 code units.
    [[nodiscard]] SResultPosition Utf16Position(std::string_view utf8, SResultPosition position) const;
    void ToUtf16Columns(std::string_view utf8, CResults& results) const;

    // The comments of the text, when the scan leaves out matches in them.
    const std::vector<SCommentRange>* FindComments(std::string_view text, const CFileType& fileType,
                                                   const CSearchCriteria& criteria);

    CTextBuffer m_buffer;
    std::vector<SCommentRange> m_comments;
    std::string m_decoded; // a UTF-16 file's text as UTF-8
    CLineIndex m_lines;    // the text's, for the merge on either thread
    CTokenMatchFinder m_finder;
    CTokenMatchFinder m_laterFinder; // the second half's, whichever thread searches it
    IScanHelp* m_help = nullptr;
    SCutting m_cutting;
    static constexpr std::size_t kKeptRanges = 1 << 16;
    std::vector<SWindow> m_windows;
    SMergeScratch m_scratch[2]; // the first thread's, and the second's on whichever thread
    std::uint64_t m_matches = 0;
    std::uint64_t m_fileSize = 0;
    const std::atomic<std::uint32_t>& m_cancel;
};

// The longest line a match result keeps whole as its text; a longer line
// keeps a window of kLineTextWindow bytes around the match, with "…" marks.
inline constexpr std::size_t kMaxLineText = 1024;
inline constexpr std::size_t kLineTextWindow = 320;

} // namespace orv

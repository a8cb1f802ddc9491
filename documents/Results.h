// Scan results: the records a scan attaches to an item (error, match and
// positioned message results), their codes and filters, and the per-item list.
#pragma once

#include "documents/Token.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

class CFileType;
class CResults;
class CScanItem;
class CSearchCriteria;

// One bit per kind of record; masks combine them.
enum ResultCodeConstants : uint32_t
{
    rescodeFileOpenError = 0x1,
    rescodeUnknownFileType = 0x2,
    rescodeTagError = 0x4,
    rescodeTagContentChanged = 0x8,
    rescodeRequiresReviewTag = 0x100,
    rescodeCriticalMatch = 0x1000,
    rescodeWarningMatch = 0x2000,
    rescodeInformationMatch = 0x4000,
    rescodeAllMatches = 0xF000,
    rescodeTaggedCriticalMatch = 0x10000,
    rescodeTaggedWarningMatch = 0x20000,
    rescodeTaggedInformationMatch = 0x40000,
    rescodeAllTaggedMatches = 0xF0000,
    rescodeCheckedTag = 0x2000000,
    rescodeTestedTag = 0x4000000,
    rescodeNoIssuesTag = 0x8000000,
    rescodeAllIssuesTags = 0x6000100,
    rescodeAllTags = 0xE000100,
    // Errors, requires-review tags and untagged matches.
    rescodeDefaultFilter = 0xFFFF,
};

// Zero-based line and byte column.
struct SResultPosition
{
    int32_t line = 0;
    int32_t column = 0;
    friend auto operator<=>(const SResultPosition&, const SResultPosition&) = default;
};

class CResult
{
public:
    enum Kind : std::uint8_t
    {
        kindError,   // a file-level outcome, no position
        kindMatch,   // a token's match
        kindMessage, // a positioned message: tag blocks and tag errors
    };

    [[nodiscard]] static std::shared_ptr<CResult> MakeError(AlertLevelConstants level, uint32_t code,
                                                            std::string description);
    [[nodiscard]] static std::shared_ptr<CResult> MakeMessage(AlertLevelConstants level, uint32_t code,
                                                              std::string description, SResultPosition start,
                                                              SResultPosition end);
    // The alert level is the token's; the code follows from it and `tagged`.
    [[nodiscard]] static std::shared_ptr<CResult> MakeMatch(std::shared_ptr<CToken> token, SResultPosition start,
                                                            SResultPosition end, std::string lineText, bool tagged);
    // 0x1000 shifted left by the level, and by 4 more when tagged.
    [[nodiscard]] static uint32_t MatchCode(AlertLevelConstants level, bool tagged)
    {
        return uint32_t(rescodeCriticalMatch) << (level < alertIgnore ? level : alertIgnore) << (tagged ? 4 : 0);
    }

    CResult(const CResult&) = delete;
    CResult& operator=(const CResult&) = delete;

    [[nodiscard]] Kind GetKind() const { return m_kind; }
    [[nodiscard]] uint32_t Code() const { return m_code; }
    [[nodiscard]] AlertLevelConstants AlertLevel() const { return static_cast<AlertLevelConstants>(m_level); }
    // Error and message results; empty for matches. Texts end at their first NUL.
    [[nodiscard]] std::string_view Description() const { return m_kind != kindMatch ? Text() : std::string_view(); }
    // Match results; empty for the others.
    [[nodiscard]] std::string_view LineText() const { return m_kind == kindMatch ? Text() : std::string_view(); }
    [[nodiscard]] bool HasPosition() const { return m_kind != kindError; }
    [[nodiscard]] SResultPosition Start() const { return m_start; }
    [[nodiscard]] SResultPosition End() const { return m_end; }
    // Moves a positioned result (the source window keeps results on edited text).
    void SetRange(SResultPosition start, SResultPosition end);
    // The matching token; null for results that are not matches.
    [[nodiscard]] const std::shared_ptr<CToken>& Token() const { return m_token ? *m_token : NoToken(); }
    [[nodiscard]] bool IsTagged() const { return m_tagged; }
    // The list that holds the result, while it lives.
    [[nodiscard]] std::shared_ptr<CResults> Owner() const;

    [[nodiscard]] bool PassesFilter(uint32_t mask) const { return (m_code & mask) != 0; }
    [[nodiscard]] std::string AlertLevelAsString() const;
    // "Line %i, Col %i to Line %i, Col %i" (1-based); empty without a position.
    [[nodiscard]] std::string PositionAsString() const;

private:
    friend class CResults;
    friend class CResultBlock;
    struct SAlone;

    // `text` and `token` point into the storage that keeps the result alive
    // (a CResultBlock, or the result's own allocation); null for none.
    // Inline: a scan makes one per match.
    CResult(Kind kind, AlertLevelConstants level, uint32_t code, const char* text, const std::shared_ptr<CToken>* token,
            bool tagged, SResultPosition start, SResultPosition end)
        : m_kind(kind), m_level(static_cast<std::uint8_t>(level)), m_tagged(tagged), m_code(code), m_start(start),
          m_end(end), m_text(text), m_token(token)
    {
    }

    [[nodiscard]] std::string_view Text() const { return m_text ? std::string_view(m_text) : std::string_view(); }
    [[nodiscard]] static const std::shared_ptr<CToken>& NoToken();
    // Levels past Ignore come only from damaged files; they count as Ignore.
    [[nodiscard]] static AlertLevelConstants MatchLevel(const CToken& token);

    // A scan makes millions of these, so they are small (48 bytes) and hold
    // no counted pointers: the storage they live in holds the text and the
    // token, and a list clears the owner of its results when it goes.
    Kind m_kind;
    std::uint8_t m_level; // alert levels are 0..3
    bool m_tagged = false;
    uint32_t m_code;
    SResultPosition m_start;
    SResultPosition m_end;
    const char* m_text; // NUL-terminated
    const std::shared_ptr<CToken>* m_token;
    CResults* m_owner = nullptr;
};

// Told when a results list changes as a whole or its positions move.
class IResultsListener
{
public:
    virtual ~IResultsListener() = default;
    virtual void OnResultsContentsChanged(CResults& results) = 0;
    virtual void OnResultsPositionsChanged(CResults& results) = 0;
};

// The results of one item's scan, in the order they were added.
class CResults : public std::enable_shared_from_this<CResults>
{
public:
    [[nodiscard]] static std::shared_ptr<CResults> Create(std::shared_ptr<const CSearchCriteria> criteria);

    CResults(const CResults&) = delete;
    CResults& operator=(const CResults&) = delete;
    ~CResults();

    [[nodiscard]] const std::shared_ptr<const CSearchCriteria>& SearchCriteria() const { return m_criteria; }
    // The item the list is attached to (set by CScanItem::AttachResults).
    [[nodiscard]] std::shared_ptr<CScanItem> ScanItem() const { return m_item.lock(); }
    void SetScanItem(const std::shared_ptr<CScanItem>& item) { m_item = item; }
    // The item's display name; empty while unattached.
    [[nodiscard]] std::string ItemName() const;

    [[nodiscard]] const std::string& FileName() const { return m_fileName; }
    void SetFileName(std::string path) { m_fileName = std::move(path); }
    // The criteria's file type that matched the file; null when unknown.
    [[nodiscard]] const CFileType* FileType() const { return m_fileType; }
    void SetFileType(const CFileType* fileType) { m_fileType = fileType; }
    // Last-write time of the scanned file (platform/Files.h units); 0 when not read.
    [[nodiscard]] int64_t FileTime() const { return m_fileTime; }
    void SetFileTime(int64_t time) { m_fileTime = time; }

    void Add(std::shared_ptr<CResult> result);
    void Insert(size_t index, std::shared_ptr<CResult> result);
    // A record that lives in `storage` (a file's result block): the list
    // holds the storage once for all its records, not a count per record.
    void Insert(size_t index, const std::shared_ptr<const void>& storage, CResult& result);
    // Records that live in `storage`.
    struct SStoredRecords
    {
        std::shared_ptr<const void> storage;
        std::span<CResult> records;
    };
    // Records in start order, run after run, put among the list's own as if
    // inserted one by one: each before the first positioned record that
    // starts after it, searching on from the previous one's place.
    void InsertByStart(std::span<const SStoredRecords> runs);
    [[nodiscard]] size_t Count() const { return m_results.size(); }
    // A record that keeps its storage alive; throws std::out_of_range.
    [[nodiscard]] std::shared_ptr<CResult> Item(size_t index) const;
    // The records, alive while the list is and unchanged.
    [[nodiscard]] const std::vector<CResult*>& Items() const { return m_results; }
    [[nodiscard]] size_t CountPassing(uint32_t mask) const;
    // The records that pass rescodeDefaultFilter, by alert level: counted as
    // they come, on the thread that makes them, so that a list's default
    // counts take no pass over its records.
    [[nodiscard]] const std::array<size_t, alertCount>& DefaultCounts() const { return m_defaultCounts; }

    [[nodiscard]] bool IsFinished() const { return m_finished; }
    void SetFinished(bool finished) { m_finished = finished; }
    // The error mark: the scan could not read the file.
    [[nodiscard]] bool HasFailed() const { return m_failed; }
    void SetFailed(bool failed) { m_failed = failed; }

    // Where the scan stopped at a NUL byte, leaving the rest of the file
    // unscanned; none when it read to the end.
    [[nodiscard]] const std::optional<SResultPosition>& StoppedAtNul() const { return m_stoppedAtNul; }
    void SetStoppedAtNul(std::optional<SResultPosition> position) { m_stoppedAtNul = position; }

    // Drops the records, the file time and the finished and failed flags.
    void Clear();

    void AddListener(IResultsListener* listener);
    void RemoveListener(IResultsListener* listener);
    void NotifyContentsChanged();
    void NotifyPositionsChanged();

private:
    explicit CResults(std::shared_ptr<const CSearchCriteria> criteria);
    // Results that outlive the list no longer name it as their owner.
    void Disown();
    // Takes `record` into the list's counts and names the list its owner.
    void Own(CResult& record)
    {
        record.m_owner = this;
        if (record.PassesFilter(rescodeDefaultFilter))
            ++m_defaultCounts[std::min<size_t>(record.m_level, alertIgnore)];
    }
    [[nodiscard]] std::uint32_t StorageIndex(const std::shared_ptr<const void>& storage);

    std::shared_ptr<const CSearchCriteria> m_criteria;
    std::weak_ptr<CScanItem> m_item;
    std::string m_fileName;
    const CFileType* m_fileType = nullptr;
    int64_t m_fileTime = 0;
    std::optional<SResultPosition> m_stoppedAtNul;
    // A file's results share a few stores (its block; a record of its own
    // for the rest), each held once here: a scan makes millions of records,
    // and a counted pointer each cost two atomic operations per record.
    std::vector<CResult*> m_results;
    std::vector<std::uint32_t> m_storageOf; // per record, an index into m_storage
    std::vector<std::shared_ptr<const void>> m_storage;
    std::array<size_t, alertCount> m_defaultCounts{};
    bool m_finished = false;
    bool m_failed = false;
    std::vector<IResultsListener*> m_listeners;
};

} // namespace orv

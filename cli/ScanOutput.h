// Scan output as text, JSON, SARIF or counts, written file by file as a scan
// delivers each file's results, so that no format holds the whole scan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace orv
{
class CResult;
class CResults;
class CSearchCriteria;
} // namespace orv

namespace orv::cli
{

enum OutputFormat
{
    formatText,
    formatJson,
    formatSarif,
    formatCount, // reported results per file, as grep -c gives matching lines
};

// What the closing part of the formats reports.
struct SScanSummary
{
    uint32_t options = 0;
    uint32_t scanType = 0;
    uint32_t matches = 0;          // the engine's count: every match, tagged or not
    std::size_t taggedMatches = 0; // matches in intact tagged code, which are not reported
    std::size_t files = 0;
    std::array<std::size_t, 3> totals{}; // reported results per alert level
    int exitCode = 0;                    // what the command will exit with
};

// Whether the text and SARIF output, the totals and --fail-on count a result.
[[nodiscard]] bool IsReported(const CResult& result);

// The note on a file whose scan stopped at a NUL byte; empty when it did not.
[[nodiscard]] std::string StoppedAtNulNote(const CResults& results);

class IScanOutput
{
public:
    virtual ~IScanOutput() = default;
    // Before the first file; the criteria hold the scan's tokens.
    virtual void Begin(const CSearchCriteria& criteria) = 0;
    // One file item, in scan order; `results` is null for a file never
    // scanned, and `reported` of them are IsReported.
    virtual void File(const std::string& path, const CResults* results, std::size_t reported) = 0;
    virtual void End(const SScanSummary& summary) = 0;
};

[[nodiscard]] std::unique_ptr<IScanOutput> MakeScanOutput(OutputFormat format, std::ostream& out);
[[nodiscard]] std::unique_ptr<IScanOutput> MakeSarifOutput(std::ostream& out);

} // namespace orv::cli

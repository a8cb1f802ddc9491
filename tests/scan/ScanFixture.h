// Builds search criteria from a small table of tokens, prepares items and
// results to scan, and renders scan results as one line each, for the tests of
// the scan and of what is built on it.
#pragma once

#include "documents/Results.h"
#include "documents/ScanItem.h"
#include "documents/ScanItemComponent.h"
#include "documents/SearchCriteria.h"
#include "documents/Token.h"
#include "filetypes/FileType.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::test
{

struct STokenSpec
{
    std::string expression;
    std::string exclude;
    AlertLevelConstants level = alertCritical;
    uint32_t flags = 0;
    std::string name = {};
};

// Criteria with one file type "C" (c;cpp;h, "//" comments) and "Pascal"
// (pas, "{" "}"), every token applying to both, compiled.
inline std::shared_ptr<CSearchCriteria> MakeCriteria(const std::vector<STokenSpec>& tokens,
                                                     uint32_t options = scanoptRemoveObstructed)
{
    std::vector<CFileType> types(2);
    types[0].SetName("C");
    types[0].SetExtensions("c;cpp;h");
    types[0].SetStartComment("//");
    types[1].SetName("Pascal");
    types[1].SetExtensions("pas;cob;cbl");
    types[1].SetStartComment("{");
    types[1].SetEndComment("}");
    auto criteria = std::make_shared<CSearchCriteria>(scantypeSmart, options, types);
    for (const auto& spec : tokens)
    {
        CToken token;
        token.SetName(spec.name.empty() ? spec.expression : spec.name);
        token.SetExpression(spec.expression);
        token.SetExcludeExpression(spec.exclude);
        token.SetAlertLevel(spec.level);
        token.SetFlags(spec.flags);
        if (!criteria->AddToken(token, "test.otk", true, {})->Prepare())
            throw std::runtime_error("token does not compile: " + spec.expression);
    }
    return criteria;
}

// Adds a compiled token applying to every file type.
inline void AddCompiledToken(CSearchCriteria& criteria, const std::string& expression,
                             AlertLevelConstants level = alertCritical)
{
    CToken token;
    token.SetName(expression);
    token.SetExpression(expression);
    token.SetAlertLevel(level);
    if (!criteria.AddToken(token, "t.otk", true, {})->Prepare())
        throw std::runtime_error("token does not compile: " + expression);
}

// Empty results for the file, with the criteria's file type for it, ready to rescan.
inline std::shared_ptr<CResults> ResultsFor(const std::filesystem::path& path,
                                            const std::shared_ptr<const CSearchCriteria>& criteria)
{
    auto results = CResults::Create(criteria);
    results->SetFileName(path.string());
    results->SetFileType(criteria->FindFileTypeFor(path.string()));
    return results;
}

// A top-level item for the file or folder, prepared for a scan with the criteria.
inline std::shared_ptr<CScanItem> PreparedItem(const std::filesystem::path& path, bool folder,
                                               const std::shared_ptr<const CSearchCriteria>& criteria)
{
    auto item = std::make_shared<CScanItem>(CreateItemComponent(path.string(), folder), itemTopLevel);
    SPrepareRecord record;
    record.criteria = criteria;
    item->Prepare(record);
    return item;
}

// "CODE LEVEL (l,c)-(l,c) TEXT [TOKEN]" with the line text for matches.
inline std::string Describe(const CResult& result)
{
    std::string line = std::to_string(result.Code()) + " " + std::to_string(result.AlertLevel());
    if (result.HasPosition())
        line += " (" + std::to_string(result.Start().line) + "," + std::to_string(result.Start().column) + ")-(" +
                std::to_string(result.End().line) + "," + std::to_string(result.End().column) + ")";
    line += ' ';
    if (result.Token())
        (line += result.LineText()) += " [" + result.Token()->Name() + "]";
    else
        line += result.Description();
    return line;
}

inline std::vector<std::string> Describe(const CResults& results)
{
    std::vector<std::string> lines;
    for (const auto& result : results.Items())
        lines.push_back(Describe(*result));
    return lines;
}

} // namespace orv::test

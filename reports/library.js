// Orvane's standard report library: one entry function per catalogue report
// and the helpers they share. Runs with Application's members as global names.

// ---- Totals ----------------------------------------------------------------

function TotalsArray() {
    this[alertCritical] = 0;
    this[alertWarning] = 0;
    this[alertInformation] = 0;
    this[alertIgnore] = 0;
}
TotalsArray.prototype.MergeAdd = function (other) {
    this[alertCritical] += other[alertCritical];
    this[alertWarning] += other[alertWarning];
    this[alertInformation] += other[alertInformation];
    this[alertIgnore] += other[alertIgnore];
};
TotalsArray.prototype.Total = function () {
    return this[alertCritical] + this[alertWarning] + this[alertInformation];
};
TotalsArray.prototype.IsZero = function () {
    return this.Total() == 0;
};
TotalsArray.prototype.Output = function (label) {
    DefineTotalsTable();
    Report.StartRow();
    Report.WriteCell(label);
    Report.WriteCell(this[alertCritical]);
    Report.WriteCell(this[alertWarning]);
    Report.WriteCell(this[alertInformation]);
    Report.WriteCell(this.Total());
    Report.EndRow();
};

// ---- Table layouts ---------------------------------------------------------

function DefineColumns(name, width, columns) {
    if (Report.DefineTable(name, width)) {
        for (var i = 0; i < columns.length; i++)
            Report.DefineColumn(columns[i][0], columns[i][1], columns[i][2]);
    }
}
function DefinePropTable() {
    DefineColumns("PropTable", 75, [["PropertyName", 25, 0], ["PropertyValue", 75, 0]]);
}
function DefinePropTableWide() {
    DefineColumns("PropTableWide", 75, [["PropertyName", 50, 0], ["PropertyValue", 50, 0]]);
}
function DefineTokenSetTable() {
    DefineColumns("TokenSet", 100, [["Name", 20, 0], ["Expression", 15, 0], ["Exclude Expression", 15, 0],
        ["Alert Level", 10, 0], ["Scan Types", 10, 0], ["Comment", 15, 0], ["Flags", 15, 0]]);
}
function DefineTokenSetRefTable() {
    DefineColumns("TokenSetRef", 75, [["Name", 30, 0], ["Common", 20, 0], ["Comment/Description", 50, 0]]);
}
function DefineTotalsTable() {
    DefineColumns("TotalsTable", 75, [["Item", 40, 0], ["Critical", 15, 2], ["Warning", 15, 2],
        ["Informational", 15, 2], ["Total", 15, 2]]);
}
function DefineResultsTable() {
    DefineColumns("ResultsTable", 100, [["Location", 22, 0], ["Alert Level", 10, 0], ["Description", 20, 0],
        ["Text", 28, 0], ["Expression", 20, 0]]);
}
function DefineFileTypeTable() {
    DefineColumns("FileTypeTable", 100, [["Name", 20, 0], ["Extensions", 20, 0], ["Start Comment", 20, 0],
        ["End Comment", 20, 0], ["Tab Size", 20, 0]]);
}
function DefineItemListTable() {
    DefineColumns("ItemList", 75, [["Item Name", 30, 0], ["Path", 70, 0]]);
}
function StartPropTable() {
    DefinePropTable();
    Report.StartTable("PropTable", false);
}
function StartPropTableWide() {
    DefinePropTableWide();
    Report.StartTable("PropTableWide", false);
}
function StartTotalsTable() {
    DefineTotalsTable();
    Report.StartTable("TotalsTable", true);
}

// ---- Shared helpers --------------------------------------------------------

function OutputProperty(name, value) {
    Report.StartRow();
    Report.WriteCell(name);
    Report.WriteCell(value);
    Report.EndRow();
}
function YesNo(flag) {
    return flag ? "Yes" : "No";
}
function OutputYesNoProperty(name, flag) {
    OutputProperty(name, YesNo(flag));
}

function OutputGeneralFileInformation(document) {
    Report.WriteHeading("General Information", 4);
    StartPropTable();
    OutputProperty("File Name", document.FileName);
    OutputProperty("Author", document.Author);
    OutputProperty("Comment/Description", document.Comment);
    Report.EndTable();
}

function OutputApplicableFileTypes(applicable) {
    Report.WriteHeading("Applicable File Types", 4);
    if (applicable.AllFileTypes) {
        Report.WriteHtml("<P>TokenSet is applicable to all file types.</P>\r\n");
        return;
    }
    Report.WriteHtml("<P>");
    for (var i = 1; i <= applicable.Count; i++) {
        Report.WriteText(applicable.Item(i));
        Report.WriteHtml("<br>\r\n");
    }
    Report.WriteHtml("</P>");
}

function OutputDetailedToken(token) {
    Report.WriteHeading("Token: " + token.Name, 4);
    StartPropTable();
    OutputProperty("Name", token.Name);
    OutputProperty("Search Expression", token.Expression);
    OutputProperty("Expanded Search Expression", token.ExpandedExpression);
    OutputProperty("Exclude Expression", token.ExcludeExpression);
    OutputProperty("Expanded Exclude Expression", token.ExpandedExcludeExpression);
    OutputYesNoProperty("Case Sensitive", token.CaseSensitive);
    OutputYesNoProperty("WholeWord", token.WholeWord);
    OutputYesNoProperty("Prevent Obstruction", token.PreventObstruction);
    OutputProperty("Alert Level", token.AlertLevelAsString);
    OutputProperty("Scan Types", token.ScanTypesAsString);
    OutputProperty("Comment", token.Comment);
    Report.EndTable();
}

function OutputTokensTable(tokens, applicableToAllFilter, scanTypeFilter) {
    var listed = 0;
    for (var i = 1; i <= tokens.Count; i++) {
        var token = tokens.Item(i);
        if (scanTypeFilter != -1 && (token.ScanTypes & scanTypeFilter) == 0)
            continue;
        if (applicableToAllFilter != -1 && Boolean(applicableToAllFilter) != Boolean(token.IsApplicableToAllFileTypes))
            continue;
        if (listed++ == 0) {
            DefineTokenSetTable();
            Report.StartTable("TokenSet", true);
        }
        Report.StartRow();
        Report.WriteCell(token.Name);
        Report.WriteCell(token.Expression);
        Report.WriteCell(token.ExcludeExpression);
        Report.WriteCell(token.AlertLevelAsString);
        Report.WriteCell(token.ScanTypesAsString);
        Report.WriteCell(token.Comment);
        Report.WriteCell(token.FlagsAsString);
        Report.EndRow();
    }
    if (listed > 0)
        Report.EndTable();
    else
        Report.WriteHtml("<em>No tokens.</em>\n");
}

function OutputTokens(tokens, detailed) {
    if (detailed) {
        for (var i = 1; i <= tokens.Count; i++)
            OutputDetailedToken(tokens.Item(i));
        return;
    }
    Report.WriteHeading("Tokens", 4);
    OutputTokensTable(tokens, -1, -1);
}

function OutputTokenSetReferences(references) {
    Report.WriteHeading("TokenSet References", 4);
    DefineTokenSetRefTable();
    Report.StartTable("TokenSetRef", true);
    for (var i = 1; i <= references.Count; i++) {
        var reference = references.Item(i);
        Report.StartRow();
        Report.WriteCell(reference.Name);
        Report.WriteCell(YesNo(reference.IsCommon));
        Report.WriteCell(reference.Comment);
        Report.EndRow();
    }
    Report.EndTable();
}

function TotalResults(results, totals) {
    if (!results)
        return;
    for (var i = 1; i <= results.Count; i++) {
        var result = results.Item(i);
        if (result.Code & rescodeDefaultFilter)
            totals[result.AlertLevel]++;
    }
}

function TotalScanItemResults(item, totals) {
    TotalResults(item.Results, totals);
    var subItems = item.SubItems;
    for (var i = 1; i <= subItems.Count; i++)
        TotalScanItemResults(subItems.Item(i), totals);
}

function OutputTotalsTable(totals) {
    StartPropTable();
    OutputProperty("Critical", totals[alertCritical]);
    OutputProperty("Warning", totals[alertWarning]);
    OutputProperty("Informational", totals[alertInformation]);
    OutputProperty("Total", totals.Total());
    Report.EndTable();
}

function ItemHeading(parentName, item) {
    return parentName + (parentName != "" ? "/" : "") + item.DisplayName;
}

function OutputFileTotals(parentName, folderItem, grandTotals) {
    var heading = ItemHeading(parentName, folderItem);
    Report.WriteHeading(heading, 4);
    StartTotalsTable();
    var folderTotals = new TotalsArray();
    var own = new TotalsArray();
    TotalResults(folderItem.Results, own);
    if (!own.IsZero() || folderItem.IsFile)
        own.Output(folderItem.DisplayName);
    folderTotals.MergeAdd(own);
    var subItems = folderItem.SubItems;
    var i;
    for (i = 1; i <= subItems.Count; i++) {
        var subItem = subItems.Item(i);
        if (!subItem.IsFile)
            continue;
        var fileTotals = new TotalsArray();
        TotalScanItemResults(subItem, fileTotals);
        fileTotals.Output(subItem.DisplayName);
        folderTotals.MergeAdd(fileTotals);
    }
    folderTotals.Output("Total");
    Report.EndTable();
    grandTotals.MergeAdd(folderTotals);
    for (i = 1; i <= subItems.Count; i++) {
        var folder = subItems.Item(i);
        if (!folder.IsFile)
            OutputFileTotals(heading, folder, grandTotals);
    }
}

function OutputResult(result) {
    Report.StartRow();
    Report.WriteCell(result.LocationString);
    Report.WriteCell(result.AlertLevelAsString);
    Report.WriteCell(result.Description);
    Report.WriteCell(result.LineText);
    var token = result.Token;
    if (token) {
        Report.WriteCell(token.Expression);
    } else {
        Report.WriteCell("");
    }
    Report.EndRow();
}

function OutputDetailedResult(result, withCode) {
    Report.WriteHeading(result.LocationString, 5);
    StartPropTable();
    OutputProperty("Alert Level", result.AlertLevelAsString);
    var positioned = result.StartLine != 0;
    if (positioned)
        OutputProperty("Position", result.PositionAsString);
    if (result.LineText != "")
        OutputProperty("First Line Text", result.LineText);
    var token = result.Token;
    if (token) {
        OutputProperty("Token Name", token.Name);
        OutputProperty("Token Expression", token.Expression);
        OutputProperty("Token Comment", token.Comment);
        OutputProperty("Token Flags", token.FlagsAsString);
    } else {
        OutputProperty("Description", result.Description);
    }
    Report.EndTable();
    if (withCode && positioned) {
        Report.WriteHtml("<PRE><BLOCKQUOTE>");
        Report.WriteHtml(result.GetCodeExtract());
        Report.WriteHtml("</BLOCKQUOTE></PRE>\n");
    }
}

function OutputResults(results, detailed, withCode, filter, totals) {
    var tableStarted = false;
    for (var i = 1; i <= results.Count; i++) {
        var result = results.Item(i);
        if ((result.Code & filter) == 0)
            continue;
        if (detailed) {
            OutputDetailedResult(result, withCode);
        } else {
            if (!tableStarted) {
                DefineResultsTable();
                Report.StartTable("ResultsTable", true);
                tableStarted = true;
            }
            OutputResult(result);
        }
        totals[result.AlertLevel]++;
    }
    if (tableStarted)
        Report.EndTable();
}

function AnyResultPasses(results, filter) {
    for (var i = 1; i <= results.Count; i++) {
        if (results.Item(i).Code & filter)
            return true;
    }
    return false;
}

function OutputScanItemResults(item, parentName, detailed, withCode, filter, totals) {
    var heading = ItemHeading(parentName, item);
    var results = item.Results;
    if (!results) {
        Report.WriteHeading(heading, 4);
        Report.WriteHtml("<em>Item has not been scanned</em>");
        return;
    }
    if (AnyResultPasses(results, filter)) {
        Report.WriteHeading(heading, 4);
        var itemTotals = new TotalsArray();
        OutputResults(results, detailed, withCode, filter, itemTotals);
        totals.MergeAdd(itemTotals);
    }
    var subItems = item.SubItems;
    for (var i = 1; i <= subItems.Count; i++)
        OutputScanItemResults(subItems.Item(i), heading, detailed, withCode, filter, totals);
}

function OutputFileTypes(fileTypes) {
    Report.WriteHeading("File Types", 4);
    DefineFileTypeTable();
    Report.StartTable("FileTypeTable", true);
    for (var i = 1; i <= fileTypes.Count; i++) {
        var fileType = fileTypes.Item(i);
        Report.StartRow();
        Report.WriteCell(fileType.Name);
        Report.WriteCell(fileType.Extensions);
        Report.WriteCell(fileType.StartComment);
        Report.WriteCell(fileType.EndComment);
        Report.WriteCell(fileType.TabSize);
        Report.EndRow();
    }
    Report.EndTable();
    Report.WriteHeading("File Types that can be safely ignored", 4);
    Report.WriteHtml("<P>");
    Report.WriteText(fileTypes.TypesToExclude);
    Report.WriteHtml("</P>\n");
}

function OutputSearchCriteria(criteria) {
    if (!criteria) {
        Report.WriteHtml("<em>Item has not been scanned</em>");
        return;
    }
    Report.WriteHeading("Scan Settings", 4);
    StartPropTableWide();
    OutputProperty("Scan Type", criteria.ScanTypeAsString);
    OutputYesNoProperty("Remove Obstructed Matches", criteria.ObstructionUsed);
    OutputYesNoProperty("Show Matches in Tagged Code", !criteria.TaggedMatchesRemoved);
    OutputYesNoProperty("Hide Unknown File Types", criteria.UnknownFileTypesRemoved);
    Report.EndTable();
    var fileTypes = criteria.FileTypes;
    OutputFileTypes(fileTypes);
    Report.WriteHeading("Tokens Applicable to All File Types", 4);
    OutputTokensTable(criteria.Tokens, true, -1);
    for (var i = 1; i <= fileTypes.Count; i++) {
        var fileType = fileTypes.Item(i);
        Report.WriteHeading("Additional tokens used for files of type " + fileType.Name, 4);
        OutputTokensTable(fileType.Tokens, false, -1);
    }
}

// ---- Entry functions -------------------------------------------------------

function TwoDigits(number) {
    return (number < 10 ? "0" : "") + number;
}

// The report's name and subject in its title and heading, then what made it and when.
function BeginReport(title) {
    StartReport(title);
    Report.WriteHeading(title, 3);
    var now = new Date();
    Report.WriteHtml("<P class=\"generated\">");
    Report.WriteText("Made by " + Name + " " + Version + " on " + now.getFullYear() + "-" +
                     TwoDigits(now.getMonth() + 1) + "-" + TwoDigits(now.getDate()) + " at " +
                     TwoDigits(now.getHours()) + ":" + TwoDigits(now.getMinutes()));
    Report.WriteHtml("</P>\n");
}

function FileTypeList(object) {
    BeginReport(Name + " File Type Definitions");
    OutputFileTypes(FileTypes);
    EndReport();
}

function TokenSetReport(document, detailed) {
    BeginReport("TokenSet Report for " + document.Title);
    OutputGeneralFileInformation(document);
    OutputApplicableFileTypes(document.ApplicableFileTypes);
    OutputTokens(document.Tokens, detailed);
    EndReport();
}
function TokenSetList(document) { TokenSetReport(document, false); }
function TokenSetDetailed(document) { TokenSetReport(document, true); }

function TokenSetByScanType(document) {
    BeginReport("TokenSet Report for " + document.Title + " grouped by Scan Type");
    var tokens = document.Tokens;
    Report.WriteHeading("Strict Tokens", 4);
    OutputTokensTable(tokens, -1, scantypeStrict);
    Report.WriteHeading("Smart Tokens", 4);
    OutputTokensTable(tokens, -1, scantypeSmart);
    Report.WriteHeading("Fast Tokens", 4);
    OutputTokensTable(tokens, -1, scantypeFast);
    EndReport();
}

function TokensReport(tokens, detailed) {
    BeginReport("Tokens Listing");
    OutputTokens(tokens, detailed);
    EndReport();
}
function TokensList(tokens) { TokensReport(tokens, false); }
function TokensDetailed(tokens) { TokensReport(tokens, true); }

function ScanSetList(document) {
    BeginReport("ScanSet Item Listing for " + document.Title);
    OutputGeneralFileInformation(document);
    OutputTokenSetReferences(document.TokenSetReferences);
    Report.WriteHeading("Items", 4);
    DefineItemListTable();
    Report.StartTable("ItemList", true);
    var items = document.Items;
    for (var i = 1; i <= items.Count; i++) {
        var item = items.Item(i);
        Report.StartRow();
        Report.WriteCell(item.DisplayName);
        Report.WriteCell(item.PathName);
        Report.EndRow();
    }
    Report.EndTable();
    EndReport();
}

function ScanSetSearchCriteria(document) {
    var items = document.Items;
    var consistency = items.CheckScanStateConsistency();
    if (consistency == consistencyBadQuit)
        return;
    BeginReport("Search Criteria for " + document.Title);
    // Items scanned together share their criteria: each distinct one is listed once.
    var groups = [];
    for (var i = 1; i <= items.Count; i++) {
        var item = items.Item(i);
        var criteria = item.SearchCriteria;
        var group = null;
        for (var g = 0; g < groups.length && !group; g++) {
            var other = groups[g].criteria;
            if ((!criteria && !other) || (criteria && other && criteria.IsEqualTo(other)))
                group = groups[g];
        }
        if (!group) {
            group = {criteria: criteria, names: []};
            groups.push(group);
        }
        group.names.push(item.DisplayName);
    }
    if (groups.length > 1) {
        Report.WriteHtml("<em>The items of this ScanSet were scanned with different search criteria. " +
                         "Each set of criteria is listed once, with the items it was used for.</em>\n");
        for (var k = 0; k < groups.length; k++) {
            Report.WriteHeading("Search criteria for " + groups[k].names.join(", "), 3);
            OutputSearchCriteria(groups[k].criteria);
        }
    } else if (groups.length == 1) {
        OutputSearchCriteria(groups[0].criteria);
    }
    EndReport();
}

function ScanItemSearchCriteria(item) {
    if (item.CheckScanStateConsistency() == consistencyBadQuit)
        return;
    BeginReport("Search Criteria for " + item.DisplayName);
    OutputSearchCriteria(item.SearchCriteria);
    EndReport();
}

function ScanSetResultsSummary(document) {
    var items = document.Items;
    if (items.CheckScanStateConsistency() == consistencyBadQuit)
        return;
    BeginReport("Results Summary for " + document.Title);
    OutputGeneralFileInformation(document);
    Report.WriteHeading("Summary by Item", 4);
    StartTotalsTable();
    var grandTotals = new TotalsArray();
    for (var i = 1; i <= items.Count; i++) {
        var item = items.Item(i);
        var totals = new TotalsArray();
        TotalScanItemResults(item, totals);
        totals.Output(item.DisplayName);
        grandTotals.MergeAdd(totals);
    }
    grandTotals.Output("Total");
    Report.EndTable();
    EndReport();
}

function OutputGrandTotal(grandTotals) {
    Report.WriteHeading("Total", 4);
    StartTotalsTable();
    grandTotals.Output("Total");
    Report.EndTable();
}

function ScanSetResultsSummaryByFile(document) {
    var items = document.Items;
    if (items.CheckScanStateConsistency() == consistencyBadQuit)
        return;
    BeginReport("Results by File for " + document.Title);
    OutputGeneralFileInformation(document);
    var grandTotals = new TotalsArray();
    for (var i = 1; i <= items.Count; i++)
        OutputFileTotals("", items.Item(i), grandTotals);
    OutputGrandTotal(grandTotals);
    EndReport();
}

function ScanItemResultsSummary(item) {
    if (item.CheckScanStateConsistency() == consistencyBadQuit)
        return;
    BeginReport("Results Summary for " + item.DisplayName);
    Report.WriteHeading("Results Summary", 4);
    var totals = new TotalsArray();
    TotalScanItemResults(item, totals);
    OutputTotalsTable(totals);
    EndReport();
}

function ScanItemResultsSummaryByFile(item) {
    if (item.CheckScanStateConsistency() == consistencyBadQuit)
        return;
    BeginReport("Results by File for " + item.DisplayName);
    var grandTotals = new TotalsArray();
    OutputFileTotals("", item, grandTotals);
    OutputGrandTotal(grandTotals);
    EndReport();
}

function OutputTotalsSection(totals) {
    Report.WriteHeading("Totals", 4);
    OutputTotalsTable(totals);
}

function ScanSetResultsReport(document, detailed, withCode, filter, name) {
    var items = document.Items;
    if (items.CheckScanStateConsistency() == consistencyBadQuit)
        return;
    BeginReport(name + " for " + document.Title);
    var totals = new TotalsArray();
    for (var i = 1; i <= items.Count; i++)
        OutputScanItemResults(items.Item(i), "", detailed, withCode, filter, totals);
    OutputTotalsSection(totals);
    EndReport();
}

function ScanItemResultsReport(item, detailed, withCode, filter, name) {
    if (item.CheckScanStateConsistency() == consistencyBadQuit)
        return;
    BeginReport(name + " for " + item.DisplayName);
    var totals = new TotalsArray();
    OutputScanItemResults(item, "", detailed, withCode, filter, totals);
    OutputTotalsSection(totals);
    EndReport();
}

function ResultsReport(results, detailed, withCode) {
    BeginReport("Result Items Listing");
    var totals = new TotalsArray();
    OutputResults(results, detailed, withCode, rescodeDefaultFilter, totals);
    OutputTotalsSection(totals);
    EndReport();
}

var RequiresReviewFilter = rescodeRequiresReviewTag + rescodeTagContentChanged;
var AllIssuesFilter = rescodeCheckedTag + rescodeTestedTag + rescodeRequiresReviewTag;
var AllTagsFilter = rescodeCheckedTag + rescodeTestedTag + rescodeNoIssuesTag + rescodeRequiresReviewTag;

function ScanSetResults(document) { ScanSetResultsReport(document, false, false, rescodeDefaultFilter, "Results List"); }
function ScanSetResultsDetailed(document) {
    ScanSetResultsReport(document, true, false, rescodeDefaultFilter, "Results Detailed");
}
function ScanSetResultsWithCode(document) {
    ScanSetResultsReport(document, true, true, rescodeDefaultFilter, "Results with Code");
}
function ScanSetRequiresReviewTags(document) {
    ScanSetResultsReport(document, true, true, RequiresReviewFilter, "Code Requiring Review");
}
function ScanSetAllIssues(document) { ScanSetResultsReport(document, true, true, AllIssuesFilter, "All Tagged Issues"); }
function ScanSetAllTags(document) { ScanSetResultsReport(document, true, true, AllTagsFilter, "All Tagged Code"); }

function ScanItemResults(item) { ScanItemResultsReport(item, false, false, rescodeDefaultFilter, "Results List"); }
function ScanItemResultsDetailed(item) {
    ScanItemResultsReport(item, true, false, rescodeDefaultFilter, "Results Detailed");
}
function ScanItemResultsWithCode(item) {
    ScanItemResultsReport(item, true, true, rescodeDefaultFilter, "Results with Code");
}
function ScanItemRequiresReviewTags(item) {
    ScanItemResultsReport(item, true, true, RequiresReviewFilter, "Code Requiring Review");
}
function ScanItemAllIssues(item) { ScanItemResultsReport(item, true, true, AllIssuesFilter, "All Tagged Issues"); }
function ScanItemAllTags(item) { ScanItemResultsReport(item, true, true, AllTagsFilter, "All Tagged Code"); }

function ResultsList(results) { ResultsReport(results, false, false); }
function ResultsDetailed(results) { ResultsReport(results, true, false); }
function ResultsWithCode(results) { ResultsReport(results, true, true); }

/*
 * Turns findings, single-file summaries, group tables and group totals into one-line JSON objects,
 * each tagged by its "type" member. Report texts pass through WithoutColourMarks first, so the
 * JSON carries the words without the colour marks of the report pane. Counts are written as
 * numbers and states as true or false.
 */
#include "cli/JsonReports.h"

#include "cli/JsonLine.h"
#include "colouring/Markup.h"

namespace tabrelo {

std::string WithoutColourMarks(std::string text) {
    // Line-breaking characters are replaced before the marks are taken out, so the result stays on
    // one line; ExtractMarkup is called for the text it leaves, and the spans it collects are
    // dropped.
    ReplaceLineBreakingCharacters(text);
    std::vector<MarkupSpan> spans;
    ExtractMarkup(text, 0, spans);
    return text;
}

std::string FindingJson(const FieldFinding& finding) {
    // The message member holds the finding's report line without colour marks, next to the raw old
    // and new field values.
    return JsonLine()
        .Text("type", "finding")
        .Number("record", finding.Record)
        .Text("field", finding.FieldName)
        .Number("field_number", finding.FieldNumber)
        .Number("code", finding.Code)
        .Text("old", finding.OldValue)
        .Text("new", finding.NewValue)
        .Text("message", WithoutColourMarks(finding.ReportLine))
        .str();
}

std::string SummaryJson(const std::string& command, const std::string& file, const PassOutcome& outcome,
                        long long findings, int exitStatus, const std::vector<std::string>& report) {
    // The report lines become a JSON array of strings; the exit status is the one the caller
    // passes, not derived here.
    return JsonLine()
        .Text("type", "summary")
        .Text("command", command)
        .Text("file", file)
        .Flag("opened", outcome.opened)
        .Flag("header_fatal", outcome.headerFatal)
        .Number("header_errors", outcome.headerErrors)
        .Number("header_warnings", outcome.headerWarnings)
        .Number("name_errors", outcome.nameErrors)
        .Number("type_errors", outcome.typeErrors)
        .Number("errors", outcome.dataErrors)
        .Number("rejected", outcome.rejectedRecords)
        .Flag("repaired", outcome.repairOutput)
        .Number("findings", findings)
        .Number("exit_status", exitStatus)
        .Texts("report", report)
        .str();
}

std::string TableJson(const GroupFileReport& table, long long rejected) {
    // The five marks go into a nested object under "marks", each with its colour marks taken out.
    const JsonLine marks = JsonLine()
                               .Text("fatal", WithoutColourMarks(table.fatalMark))
                               .Text("data", WithoutColourMarks(table.dataMark))
                               .Text("header", WithoutColourMarks(table.headerMark))
                               .Text("warning", WithoutColourMarks(table.warningMark))
                               .Text("repaired", WithoutColourMarks(table.repairedMark));
    // The rejected count comes from the caller, not from the table; backup_copy is true only when
    // the table was also repaired.
    return JsonLine()
        .Text("type", "table")
        .Text("path", table.path)
        .Flag("examined", table.examined)
        .Flag("header_fatal", table.headerFatal)
        .Text("issue_code", table.issueCode)
        .Number("records", table.records)
        .Number("errors", table.dataErrors)
        .Number("header_errors", table.headerErrors)
        .Number("header_warnings", table.headerWarnings)
        .Number("rejected", rejected)
        .Flag("repaired", table.repaired)
        .Text("repaired_file", table.repairedName)
        .Flag("backup_copy", table.repaired && table.backupCopy)
        .Flag("listed", table.listed)
        .Object("marks", marks)
        .str();
}

std::string TotalsJson(const GroupRunResult& result, int exitStatus) {
    const GroupCounters& c = result.counters;
    // Totals put the run's counters next to the run-level counts of tables not examined, repairs
    // not done and unreadable folders.
    return JsonLine()
        .Text("type", "totals")
        .Number("processed", c.processed)
        .Number("listed", c.listed)
        .Number("with_errors", c.withErrors)
        .Number("fatal", c.fatal)
        .Number("data_errors", c.dataErrors)
        .Number("header_errors", c.headerErrors)
        .Number("header_warnings", c.headerWarnings)
        .Number("warnings_only", c.warningsOnly)
        .Number("repaired", c.repaired)
        .Number("not_examined", result.notExamined)
        .Number("repairs_not_done", result.repairsNotDone)
        .Number("unreadable_folders", result.unreadableFolders)
        .Flag("stopped", result.stopped)
        .Number("exit_status", exitStatus)
        .str();
}

}  // namespace tabrelo

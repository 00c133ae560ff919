#pragma once
// What a pass runs with besides the table: the settings snapshot and the report texts cached with
// it, the outputs it reports to, the stop request, the names of the files it reads and writes,
// and what it counts while it runs (PassResult copies those). The engine keeps one and hands it to
// each pass; a test builds one of its own.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/MessageCatalogue.h"
#include "engine/Operation.h"
#include "engine/PassLog.h"
#include "engine/PassResult.h"
#include "engine/SettingsSnapshot.h"
#include "platform/ByteStream.h"
#include "platform/DateTime.h"

namespace tabrelo {

class ReportSink;
class StatusBar;
class ProgressBar;
class Dialogs;
class EventPump;

// A field finding as the report shows it, for front ends that print findings as data.
struct FieldFinding {
    std::int32_t Record = 0;
    int FieldNumber = 0;  // 1 = first field
    std::string FieldName;
    int Code = 0;
    std::string OldValue, NewValue;
    std::string ReportLine;  // with its colour marks
};

// Where the passes report, attached once by the command that runs them; null: not shown.
struct EngineOutputs {
    ReportSink* ParsCmpG = nullptr;     // the report pane
    StatusBar* StatusPanels = nullptr;  // total, start, elapsed, current record and state of a pass
    ProgressBar* Progress = nullptr;
    Dialogs* MessageBoxes = nullptr;  // the not-open message box
    EventPump* Pump = nullptr;        // pending events during long passes
    bool MsgInRichEdit = false;       // the not-open message goes to the pane (else a message box)
    bool ClearRichEdit = false;       // each pass starts with an empty pane
};

// The findings of the record being walked: faults counted, the highest error code, and whether
// its head line is still to be printed.
struct RecordFindingState {
    int faults = 0;
    int worstCode = 0;
    bool headLinePending = true;
};

// The names the reports and the settings file use for the files of a pass.
struct PassFileNames {
    // The table being worked on: the last one opened (an open refused because a file is open keeps
    // the open file's name), or the one the repair restores after reading its copy.
    std::string table;
    // The last repair's input (the backup copy, or the table with IndCreCopy off) and output.
    std::string repairSource, repairTarget;
    // As the settings file names them ("Path": "Log Path", "OldDBF Path").
    std::string logFolder, backupFolder;
    // The table whose memo file the pointers lead into; empty: the current file. The repair names
    // the user's table here while it reads a backup copy.
    std::string memoTable;
};

struct PassContext {
    explicit PassContext(FileOpener& fileOpener) : opener(fileOpener) {}
    PassContext(const PassContext&) = delete;
    PassContext& operator=(const PassContext&) = delete;

    FileOpener& opener;
    std::string settingsPath;  // the settings file the snapshot and the report texts come from
    PassSettings settings;
    PassTexts texts;
    UserDateFormat userFormat;  // how dates and times are shown in reports and status panels
    MessageCatalogue catalogue{settingsPath, settings, userFormat};
    PassLog log{opener, catalogue};
    EngineOutputs outputs;
    // Told of every field finding the report shows (none past the NrToShowErr limit).
    std::function<void(const FieldFinding&)> onFinding;
    PassFileNames names;

    // The passes run as part of a group run (the new version byte then follows only an unknown
    // one) or on their own.
    bool groupMode = false;
    bool stopRequested = false;               // the running data pass stops before its next record
    Operation operation = Operation::Silent;  // of the running pass (its last header check)
    DateTime startTime;  // when the last data pass or repair began: the stamp of the output names

    // What the passes count (PassResult copies them).
    HeaderFaultCounts headerFaults;
    WalkRecordCounts walkCounts;  // over the whole walk
    RecordFindingState recordFindings;
    bool showingErrors = true;  // below the display limit (NrToShowErr)
    // What the last repair wrote. `failed`: the backup copy, a read or a write failed, or the
    // repaired layout does not fit the format; no repaired or rejected-records file is left then,
    // and with IndCreCopy on the table is as it was. `tableLeftAsItWas` (IndCreCopy on): the
    // repaired file could not take the table's place (see `notDoneReason`) and is kept as
    // `keptCopyPath`.
    RepairWriteResult repairOutputs;
    // The last listing showed a fault: a field check gave an error code or the deletion flag is
    // neither blank nor "*". Judged with the listing's own checks, so it agrees with what it shows.
    bool shownRecordFaulty = false;

    // A line to the report pane when one is attached.
    void AddLine(const std::string& line) const;
    // The end of every pass: the settings listing (AfisParMemo) and the log file of its kind.
    void ShowSettingsListing() const;
    void SaveLog(char kind) { log.SaveLog(outputs.ParsCmpG, names.logFolder, names.table, kind); }
    // The line a data pass prints when the input fails under it (key "ReadErr" of "Other").
    std::string ReadFailureLine(std::int32_t k) const;
};

}  // namespace tabrelo

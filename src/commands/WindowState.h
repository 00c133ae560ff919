#pragma once
// What the window holds for its commands and for the group run, without any widget: folders,
// the current file, the command gate, the user's own date and time formats, the window's copies
// of the options the group run reads, and the results the group variants leave behind.
#include <string>

#include "platform/DateTime.h"

namespace tabrelo {

struct GroupToggles {
    bool indGRepair = false;  // repair mode: files found faulty are repaired
    bool indExRep = false;    // no repair for files whose only faults are non-critical header faults
    bool indGOnlyEr = false;  // only files with errors get a listing line
    bool indGErExS = false;   // with indGOnlyEr: hide files whose errors are all in the header
    bool indGErExSN = false;  // with indGOnlyEr: hide files whose only faults are non-critical ones
    bool indGLogLst = false;  // list log at the end of the run
    bool indGLogRep = false;  // the repairs write their log files
    bool indGLogChk = false;  // the data checks write their log files
};

struct WindowState {
    std::string ExeDir;       // program folder, with its trailing separator
    std::string IniPath;      // the settings file every command reads
    std::string CurDbfPath;   // the current table file
    std::string BackupDir;    // Path/OldDBF Path
    std::string LogFilesDir;  // Path/Log Path
    std::string GroupDir;     // Path/PthGrpDbfFi
    bool CommandsIdle = true;
    bool GroupStop = false;  // the group page's stop button was pressed

    std::string SavedDateFormat = "dd.mm.yyyy";
    char SavedDateSep = '.';
    char SavedTimeSep = ':';

    // The window's copies of options (each backed by its SETUP key).
    GroupToggles Group;
    bool repairInPlace = false;
    bool InToCrLogD = false;
    bool InToCrLogR = false;
    bool recodeCharacters = false;
    std::string MaskDbf;  // text of the Mask_DBF box

    // Results of the group variants.
    bool GrpFatal = false;
    int GrpHdrErr = 0;
    int GrpHdrWarn = 0;
    std::string GrpIssue;
    long long GrpRecCnt = 0;
    long long GrpDataErr = 0;
    // Ours: the last group data check ended at a record it could not read (a failure of the job,
    // not a fault of the table).
    bool GrpReadFailed = false;
    std::string LastRepName;
    // Ours: the engine could not open the file for the last structure or data pass, so its counters
    // still belong to the previous file and must not be read as this file's results.
    bool GrpNotOpened = false;
    // Ours: the last StartRDBF really ran a repair and it left its output (false when the backup
    // folder was missing, or the repair could not start or failed on the way).
    bool GrpRepairRan = false;
    // Ours: why it did not (a text of the settings file's "Other" section); empty when it did.
    std::string GrpRepairReason;

    UserDateFormat UserFormat() const { return UserDateFormat{SavedDateFormat, SavedDateSep, SavedTimeSep}; }
};

// Fills the folders, the current file, the option copies and the group toggles from the settings
// file at `state.IniPath`, with the group toggles' dependent rules applied to the copies (a
// dependent option whose master is off reads as off). Writes nothing.
void LoadWindowState(WindowState& state);

}  // namespace tabrelo

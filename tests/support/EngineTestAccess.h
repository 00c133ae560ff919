#pragma once
// The one door through which engine tests reach a walk's state that no result shows: the counters
// a test sets up before a step, whether findings are still shown, and the engine's record reader
// and field checks.
#include <functional>

#include "engine/TCmpDbfG.h"

namespace tabrelo {

struct EngineTestAccess {
    static THeaderFaults& HeaderFaults(TCmpDbfG& e) { return e.HeaderFaults; }
    static TRecordCounts& WalkCounts(TCmpDbfG& e) { return e.WalkCounts; }
    static auto& RecordFindings(TCmpDbfG& e) { return e.RecordFindings; }
    static bool& ShowingErrors(TCmpDbfG& e) { return e.ShowingErrors; }
    // The reader whose CurValue the engine's field checks judge.
    static RecordReader& Reader(TCmpDbfG& e) { return e.reader_; }
    // The field checks the engine's passes run (on the reader's CurValue).
    static FieldChecks& Checks(TCmpDbfG& e) { return e.checks_; }
    // Header values a test lays out without a header check.
    static THdrState& Hdr(TCmpDbfG& e) { return e.Hdr; }
    static std::vector<TFldEntry>& Fields(TCmpDbfG& e) { return e.Fields; }
    // Settings a test switches without a settings file.
    static TSettingsSnapshot& Settings(TCmpDbfG& e) { return e.S; }
    static TCachedTexts& Texts(TCmpDbfG& e) { return e.T; }
    // The open input file (null when none).
    static ByteStream* Input(TCmpDbfG& e) { return e.Input(); }
    // The file names a step reports or works on, set up without opening or repairing a table.
    static std::string& CurFileName(TCmpDbfG& e) { return e.CurFileName; }
    static std::string& SourceName(TCmpDbfG& e) { return e.SourceName; }
    static std::string& TargetName(TCmpDbfG& e) { return e.TargetName; }
    // The steps a pass ends with, run on their own.
    static void ShowParams(TCmpDbfG& e) { e.ShowParams(); }
    static void AddLine(TCmpDbfG& e, const std::string& line) { e.AddLine(line); }
};

// Changes some of the engine's attached outputs and keeps the others as they are.
inline void ChangeOutputs(TCmpDbfG& e, const std::function<void(TEngineOutputs&)>& change) {
    TEngineOutputs outputs = e.Outputs();
    change(outputs);
    e.AttachOutputs(outputs);
}

}  // namespace tabrelo

#pragma once
// The one door through which engine tests reach a walk's state that no result shows: the counters
// a test sets up before a step, whether findings are still shown, and the engine's record reader
// and field checks.
#include <functional>

#include "engine/Engine.h"

namespace tabrelo {

struct EngineTestAccess {
    static HeaderFaultCounts& HeaderFaults(Engine& e) { return e.HeaderFaults; }
    static WalkRecordCounts& WalkCounts(Engine& e) { return e.WalkCounts; }
    static auto& RecordFindings(Engine& e) { return e.RecordFindings; }
    static bool& ShowingErrors(Engine& e) { return e.ShowingErrors; }
    // The reader whose CurValue the engine's field checks judge.
    static RecordReader& Reader(Engine& e) { return e.reader_; }
    // The field checks the engine's passes run (on the reader's CurValue).
    static FieldChecks& Checks(Engine& e) { return e.checks_; }
    // Header values a test lays out without a header check.
    static HeaderState& Hdr(Engine& e) { return e.Hdr; }
    static std::vector<FieldEntry>& Fields(Engine& e) { return e.Fields; }
    // Settings a test switches without a settings file.
    static PassSettings& Settings(Engine& e) { return e.S; }
    static PassTexts& Texts(Engine& e) { return e.T; }
    // The open input file (null when none).
    static ByteStream* Input(Engine& e) { return e.Input(); }
    // The file names a step reports or works on, set up without opening or repairing a table.
    static std::string& CurFileName(Engine& e) { return e.CurFileName; }
    static std::string& SourceName(Engine& e) { return e.SourceName; }
    static std::string& TargetName(Engine& e) { return e.TargetName; }
    // The steps a pass ends with, run on their own.
    static void ShowParams(Engine& e) { e.ShowParams(); }
    static void AddLine(Engine& e, const std::string& line) { e.AddLine(line); }
};

// Changes some of the engine's attached outputs and keeps the others as they are.
inline void ChangeOutputs(Engine& e, const std::function<void(EngineOutputs&)>& change) {
    EngineOutputs outputs = e.Outputs();
    change(outputs);
    e.AttachOutputs(outputs);
}

}  // namespace tabrelo

#include "engine/Engine.h"

#include <algorithm>
#include <exception>

#include "engine/MemoFile.h"
#include "engine/SettingsFileReader.h"
#include "platform/ChoiceList.h"
#include "platform/FileSystem.h"
#include "platform/ReportSink.h"

namespace tabrelo {

Engine::Engine(const std::string& exeFolder, FileOpener& opener) : opener_(opener) {
    IniFileName = exeFolder + "Conf.ini";
    // Read raw: a missing "Conf.ini" leaves them empty rather than filling a file name with the
    // catalogue's fallback text.
    const SettingsFileReader startup(IniFileName);
    CurFileName = startup.RawValue("Fisierul Curent", "PotecaDBF");
    LogDir = startup.RawValue("Path", "Log Path");
    BackupDir = startup.RawValue("Path", "OldDBF Path");
    S.repairInPlace = false;
    OpenResult = 2;
}

Engine::~Engine() = default;

void Engine::ClearFileState() {
    // Lists and counters only: the header values stay until the next header check overwrites them.
    Fields.clear();
    PosAfterLast = 0;
    Hdr.HdrFatal = false;
    Hdr.VerUnknown = false;
    reader_.Forget();
    HeaderFaults = {};
    WalkCounts = {};
    RecordFindings.faults = 0;
    RecordFindings.worstCode = 0;
    RepairOutputs.written = 0;
    RepairOutputs.rejected = 0;
}

bool Engine::OpenDbf(const std::string& path) {
    // With a file already open the current name stays that file's, so that reports about the open
    // file never carry the name of the one refused.
    if (FileOpen) {
        OpenResult = 3;
        return false;
    }
    CurFileName = UnquotedPath(path);
    // The engine never writes its input, so a read-only table (archive, read-only share) opens too;
    // others may go on reading it meanwhile. Only regular files open, so the open itself tells a
    // table from anything else; why it failed is asked only when it did.
    std::unique_ptr<ByteStream> opened;
    try {
        opened = opener_.open(CurFileName, OpenMode::ReadShared);
    } catch (const std::exception&) {
        opened.reset();
    }
    // A folder is not a file: it answers "no such file" like a missing path.
    if (opened == nullptr && !opener_.isFile(CurFileName)) {
        OpenResult = 1;
        return false;
    }
    ClearFileState();
    headerArea_.Forget();
    input_ = std::move(opened);
    FileOpen = input_ != nullptr;
    OpenResult = FileOpen ? 0 : 2;
    return FileOpen;
}

void Engine::CloseDbf() {
    Fields.clear();
    PosAfterLast = 0;
    input_.reset();
    headerArea_.Forget();
    memo_.reset();
    FileOpen = false;
}

void Engine::FillCharFields(ChoiceList& combo) {
    const int remembered = combo.selectedIndex();
    combo.clearItems();
    CheckHeader(OpSilent);
    if (!Hdr.HdrFatal && FileOpen) {
        for (const FieldEntry& field : Fields) {
            if (field.Type == 'C') combo.addItem(field.Name);
        }
    }
    const int count = combo.itemCount();
    if (count == 0) return;
    combo.setSelectedIndex(remembered >= 0 && remembered < count ? remembered : 0);
}

void Engine::AddLine(const std::string& line) {
    if (outputs_.ParsCmpG != nullptr) outputs_.ParsCmpG->AddLine(line);
}

}  // namespace tabrelo

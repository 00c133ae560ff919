// The header check: two passes over the file header and the field descriptors. The first pass
// only classifies (it may decide that the header is a Visual FoxPro one with a wrong version
// byte, or a plain one under a Visual FoxPro version byte); the second recomputes everything and
// reports.
//
//   Header (32 bytes): 0 version | 1-3 YY MM DD | 4-7 record count | 8-9 header length |
//                      10-11 record length | 28 table flags | 29 language driver
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/DbfLayout.h"
#include "engine/Engine.h"
#include "engine/MessageCatalogue.h"
#include "platform/Dialogs.h"
#include "platform/ReportSink.h"

namespace tabrelo {

namespace {

constexpr std::int32_t SmallestUsableFile = 64;
constexpr std::int32_t SmallestVfpHeader = 326;
constexpr std::int32_t RecordLengthTolerance = 40;
constexpr int MismatchNameFaultLimit = 200;

}  // namespace

PassResult Engine::CheckHeader(const std::string& operation) {
    Hdr.ForceVfp = false;
    Hdr.ForcePlain = false;
    ReadHeaderPass(operation, true);
    ReadHeaderPass(operation, false);
    PrepareMemoFile(operation);
    return LastPassResult();
}

bool Engine::ReadHeaderPass(const std::string& operation, bool classify) {
    TipOperS = operation;
    PreparePane();
    bool usable = false;
    if (!FileOpen) {
        if (!classify) ReportNotOpen();
    } else {
        usable = ReadAndJudgeHeader(classify);
        if (!classify && operation != OpSilent) LocateRecords();
        if (!classify && operation == OpStructure) {
            ReportStructure();
        } else if (!classify && operation != OpSilent) {
            ReportHeaderBrief(operation);
        }
    }
    if (!classify && operation == OpStructure) FinishStructureCheck();
    return usable;
}

void Engine::PreparePane() {
    const bool hasPane = outputs_.ParsCmpG != nullptr && outputs_.ParsCmpG->HasPane();
    if (outputs_.MsgInRichEdit && !hasPane) outputs_.MsgInRichEdit = false;
    if (outputs_.ClearRichEdit && hasPane) outputs_.ParsCmpG->ClearPane();
}

void Engine::ReportNotOpen() {
    if (outputs_.MsgInRichEdit) {
        AddLine(catalogue_.TitleLine("21", CurFileName));
    } else if (outputs_.MessageBoxes != nullptr) {
        outputs_.MessageBoxes->messageBox("", catalogue_.IniText("Err_Msg", "4"));
    }
}

void Engine::FinishStructureCheck() {
    if (S.showSettingsListing) ShowParams();
    if (S.logStructureCheck) SaveLog('S');
}

bool Engine::ReadAndJudgeHeader(bool classify) {
    ReadWholeHeader(classify);
    const bool usable = !Hdr.HdrFatal;
    if (classify && Hdr.HdrFatal) ChooseForcedLayout();
    return usable;
}

void Engine::ReadWholeHeader(bool classify) {
    ClearFileState();
    ResetHeaderState();
    Hdr.FileSize = InputFileSize();
    if (Hdr.FileSize < SmallestUsableFile) {
        Hdr.HdrFatal = true;  // every header value stays 0
    } else {
        ReadHeaderValues(classify);
        ReadDescriptors();
        DeriveLengthsAndSizes();
    }
    Hdr.HdrFatal = Hdr.HdrFatal || HeaderUnusable();
}

// An unusable header may still be sound in the other layout. Some writers put a Visual FoxPro
// version byte over a plain header (no backlink area): such a header is read as plain when that
// makes it usable. Otherwise a header long enough for the backlink area is read as Visual FoxPro.
void Engine::ChooseForcedLayout() {
    if (IsVfpVersion(Hdr.FileVersionByte) && Hdr.FileSize >= SmallestUsableFile) {
        Hdr.ForcePlain = true;
        ReadWholeHeader(true);
        if (!Hdr.HdrFatal) return;
        Hdr.ForcePlain = false;
    }
    if (LooksLikeVfpWithWrongVersion()) {
        Hdr.ForceVfp = true;
        Hdr.HdrFatal = false;
    }
}

// Everything a pass derives starts from zero; what the classify pass leaves for the reporting
// pass survives, and so does the new version byte, which only some reports set.
void Engine::ResetHeaderState() {
    const bool forceVfp = Hdr.ForceVfp;
    const bool forcePlain = Hdr.ForcePlain;
    const int fileVersionByte = Hdr.FileVersionByte;
    const int newVersionByte = Hdr.NewVersionByte;
    Hdr = HeaderState{};
    Values = ValueText{};
    Hdr.ForceVfp = forceVfp;
    Hdr.ForcePlain = forcePlain;
    Hdr.FileVersionByte = fileVersionByte;
    Hdr.NewVersionByte = newVersionByte;
    Fields.clear();
    PosAfterLast = 2;
    std::memset(HeaderBytes, 0, sizeof HeaderBytes);
    TerminatorByte = 0;
    LastFileByte = 0;
}

// Files of 2 GiB and more are outside what the 32-bit offsets of the format can address.
std::int32_t Engine::InputFileSize() {
    const std::int64_t size = headerArea_.Size(Input());
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) return -1;
    return static_cast<std::int32_t>(size);
}

// Bytes past the end of the file (or of a failed read) read as 0x00, never as an earlier block.
// Every pass of the same open gets the bytes of the one read of the header area.
void Engine::ReadBlock(std::int64_t offset, std::uint8_t* buffer, std::size_t n) {
    headerArea_.Copy(Input(), offset, buffer, n);
}

void Engine::ReadHeaderValues(bool classify) {
    ReadBlock(0, HeaderBytes, HeaderSize);
    const std::uint8_t* h = HeaderBytes;
    Hdr.VersionByte = h[0];
    if (classify) Hdr.FileVersionByte = h[0];
    if (Hdr.ForceVfp) Hdr.VersionByte = 0x30;
    Hdr.IsVfp = !Hdr.ForcePlain && (Hdr.ForceVfp || IsVfpVersion(Hdr.VersionByte));
    Hdr.UpdYear = h[1];
    Hdr.UpdMonth = h[2];
    Hdr.UpdDay = h[3];
    Hdr.RecCount = GetRecCount(h + 4);
    Hdr.RecCountBySize = Hdr.RecCount;
    Hdr.HdrLen = std::min(GetWord(h + 8), Hdr.FileSize);
    Hdr.RecLen = GetWord(h + 10);
    Hdr.RecLenUsed = Hdr.CompRecLen = Hdr.RecLen;
    Hdr.TableFlagsByte = h[28];
    Hdr.LangDriverByte = h[29];
    Values = ValueText::ForTable(S.showInTableCodePage, S.userCodePage, Hdr.LangDriverByte);
    Hdr.FieldCount = FieldCountFromHeaderLength(Hdr.HdrLen, Hdr.IsVfp);
    const std::int32_t limit = Hdr.RecLen == 0 ? 0 : std::numeric_limits<std::int32_t>::max() / Hdr.RecLen;
    if (Hdr.RecCount > limit) Hdr.RecCount = limit;
}

void Engine::ReadDescriptors() {
    nextNameLetter_ = 'A';
    runningPos_ = 2;
    PosAfterLast = 2;
    Hdr.BlankRecord = " ";
    const int n = std::min(Hdr.FieldCount, FieldTableCapacity - 1);
    if (n > 0) Fields.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        std::uint8_t block[2 * DescriptorSize];
        ReadBlock(static_cast<std::int64_t>(DescriptorSize) * i, block, sizeof block);
        CheckDescriptor(block);
        if (i == n) TerminatorByte = block[DescriptorSize];
    }
}

void Engine::DeriveLengthsAndSizes() {
    const std::int32_t n = Hdr.FieldCount;
    Hdr.CompHdrLen = 32 * n + 33;
    ReadBlock(static_cast<std::int64_t>(Hdr.FileSize) - 1, &LastFileByte, 1);
    Hdr.CompRecLen = PosAfterLast - 1;
    if (Hdr.CompRecLen != Hdr.RecLen)
        Hdr.RecLenUsed = headerRecordLengthTrusted ? Hdr.RecLen : Hdr.CompRecLen;
    Hdr.DataSize = Hdr.FileSize - Hdr.HdrLen;
    if (Hdr.RecLenUsed != 0) Hdr.RecCountBySize = Hdr.DataSize / Hdr.RecLenUsed;
    Hdr.LastRecordCut = DataAreaEndsInsideARecord();
    if (Hdr.CompRecLen != Hdr.RecLenUsed && HeaderFaults.nameErrors < MismatchNameFaultLimit && n >= 1) {
        RecordLengthMismatchStep();
    }
}

// The bytes after the whole records are a record the file cuts short, unless they are the
// end-of-file mark (with whatever follows it) or zero bytes only, which hold no record.
bool Engine::DataAreaEndsInsideARecord() {
    if (Hdr.RecLenUsed < 2 || Hdr.RecCountBySize < 0 || Hdr.DataSize <= 0) return false;
    const std::int64_t wholeEnd = static_cast<std::int64_t>(Hdr.HdrLen) +
                                  static_cast<std::int64_t>(Hdr.RecCountBySize) * Hdr.RecLenUsed;
    const std::int64_t tail = static_cast<std::int64_t>(Hdr.FileSize) - wholeEnd;
    if (tail <= 0) return false;
    if (tail == 1 && LastFileByte == EndOfFileMarker) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tail));
    ReadBlock(wholeEnd, bytes.data(), bytes.size());
    if (bytes.front() == EndOfFileMarker) return false;
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

bool Engine::HeaderUnusable() const {
    const std::int64_t lengthGap = std::llabs(static_cast<std::int64_t>(Hdr.RecLen) - Hdr.CompRecLen);
    return (HeaderFaults.nameErrors > 0 && (HeaderFaults.typeErrors > 0 || Hdr.DataSize < 0)) ||
           Hdr.RecLen < 2 || Hdr.RecCount > Hdr.FileSize || Hdr.HdrLen < SmallestUsableFile ||
           Hdr.FieldCount < 1 || lengthGap > RecordLengthTolerance;
}

// Where the records really are, when the data area does not divide into whole records from the
// header length (RecordShift.h); the data passes read them from there.
void Engine::LocateRecords() {
    if (Input() == nullptr || Hdr.HdrFatal) return;
    ShiftSearch search;
    search.HeaderLength = Hdr.HdrLen;
    search.RecordLength = Hdr.RecLenUsed;
    search.FileSize = Hdr.FileSize;
    search.EarliestStart = Hdr.CompHdrLen;
    search.HeaderCount = Hdr.RecCount;
    search.EndsWithMarker = LastFileByte == EndOfFileMarker;
    Hdr.Shift = FindRecordShift(search, *Input());
    if (!Hdr.Shift.Found()) return;
    // The shifted records end where the data ends: no record is cut short.
    Hdr.RecCountBySize = Hdr.Shift.RecordCount;
    Hdr.LastRecordCut = false;
}

bool Engine::LooksLikeVfpWithWrongVersion() const {
    return Hdr.RecLen > 1 && Hdr.HdrLen > SmallestVfpHeader && Hdr.FileSize >= Hdr.HdrLen;
}

}  // namespace tabrelo

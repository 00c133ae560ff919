// The header check: two passes over the file header and the field descriptors. The first pass
// only classifies (it may decide that the header is a Visual FoxPro one with a wrong version
// byte, or a plain one under a Visual FoxPro version byte); the second recomputes everything and
// reports.
//
//   Header (32 bytes): 0 version | 1-3 YY MM DD | 4-7 record count | 8-9 header length |
//                      10-11 record length | 28 table flags | 29 language driver
#include "engine/HeaderCheck.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/DbfLayout.h"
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

void HeaderCheck::Run(Operation operation) {
    table_.header.ForceVfp = false;
    table_.header.ForcePlain = false;
    ReadHeaderPass(operation, true);
    ReadHeaderPass(operation, false);
    PrepareMemoFile(operation);
}

bool HeaderCheck::ReadHeaderPass(Operation operation, bool classify) {
    context_.operation = operation;
    PreparePane();
    bool usable = false;
    if (!table_.IsOpen()) {
        if (!classify) ReportNotOpen();
    } else {
        usable = ReadAndJudgeHeader(classify);
        if (!classify && operation != Operation::Silent) LocateRecords();
        if (!classify && operation == Operation::Structure) {
            ReportStructure();
        } else if (!classify && operation != Operation::Silent) {
            ReportHeaderBrief(operation);
        }
    }
    if (!classify && operation == Operation::Structure) FinishStructureCheck();
    return usable;
}

void HeaderCheck::PreparePane() {
    const bool hasPane = context_.outputs.ParsCmpG != nullptr && context_.outputs.ParsCmpG->HasPane();
    if (context_.outputs.MsgInRichEdit && !hasPane) context_.outputs.MsgInRichEdit = false;
    if (context_.outputs.ClearRichEdit && hasPane) context_.outputs.ParsCmpG->ClearPane();
}

void HeaderCheck::ReportNotOpen() {
    if (context_.outputs.MsgInRichEdit) {
        context_.AddLine(context_.catalogue.TitleLine("21", context_.names.table));
    } else if (context_.outputs.MessageBoxes != nullptr) {
        context_.outputs.MessageBoxes->messageBox("", context_.catalogue.IniText("Err_Msg", "4"));
    }
}

void HeaderCheck::FinishStructureCheck() {
    if (context_.settings.showSettingsListing) context_.ShowSettingsListing();
    if (context_.settings.logStructureCheck) context_.SaveLog('S');
}

bool HeaderCheck::ReadAndJudgeHeader(bool classify) {
    ReadWholeHeader(classify);
    const bool usable = !table_.header.HdrFatal;
    if (classify && table_.header.HdrFatal) ChooseForcedLayout();
    return usable;
}

void HeaderCheck::ReadWholeHeader(bool classify) {
    ClearFileState(table_, context_);
    ResetHeaderState();
    table_.header.FileSize = InputFileSize();
    if (table_.header.FileSize < SmallestUsableFile) {
        table_.header.HdrFatal = true;  // every header value stays 0
    } else {
        ReadHeaderValues(classify);
        ReadDescriptors();
        DeriveLengthsAndSizes();
    }
    table_.header.HdrFatal = table_.header.HdrFatal || HeaderUnusable();
}

// An unusable header may still be sound in the other layout. Some writers put a Visual FoxPro
// version byte over a plain header (no backlink area): such a header is read as plain when that
// makes it usable. Otherwise a header long enough for the backlink area is read as Visual FoxPro.
void HeaderCheck::ChooseForcedLayout() {
    if (IsVfpVersion(table_.header.FileVersionByte) && table_.header.FileSize >= SmallestUsableFile) {
        table_.header.ForcePlain = true;
        ReadWholeHeader(true);
        if (!table_.header.HdrFatal) return;
        table_.header.ForcePlain = false;
    }
    if (LooksLikeVfpWithWrongVersion()) {
        table_.header.ForceVfp = true;
        table_.header.HdrFatal = false;
    }
}

// Everything a pass derives starts from zero; what the classify pass leaves for the reporting
// pass survives, and so does the new version byte, which only some reports set.
void HeaderCheck::ResetHeaderState() {
    const bool forceVfp = table_.header.ForceVfp;
    const bool forcePlain = table_.header.ForcePlain;
    const int fileVersionByte = table_.header.FileVersionByte;
    const int newVersionByte = table_.header.NewVersionByte;
    table_.header = HeaderState{};
    table_.values = ValueText{};
    table_.header.ForceVfp = forceVfp;
    table_.header.ForcePlain = forcePlain;
    table_.header.FileVersionByte = fileVersionByte;
    table_.header.NewVersionByte = newVersionByte;
    table_.fields.clear();
    table_.nextFieldPosition = 2;
    std::memset(table_.headerBytes, 0, sizeof table_.headerBytes);
    table_.terminatorByte = 0;
    table_.lastFileByte = 0;
}

// Files of 2 GiB and more are outside what the 32-bit offsets of the format can address.
std::int32_t HeaderCheck::InputFileSize() {
    const std::int64_t size = table_.headerArea.Size(table_.input.get());
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) return -1;
    return static_cast<std::int32_t>(size);
}

// Bytes past the end of the file (or of a failed read) read as 0x00, never as an earlier block.
// Every pass of the same open gets the bytes of the one read of the header area.
void HeaderCheck::ReadBlock(std::int64_t offset, std::uint8_t* buffer, std::size_t n) {
    table_.headerArea.Copy(table_.input.get(), offset, buffer, n);
}

void HeaderCheck::ReadHeaderValues(bool classify) {
    ReadBlock(0, table_.headerBytes, HeaderSize);
    const std::uint8_t* h = table_.headerBytes;
    table_.header.VersionByte = h[0];
    if (classify) table_.header.FileVersionByte = h[0];
    if (table_.header.ForceVfp) table_.header.VersionByte = 0x30;
    table_.header.IsVfp =
        !table_.header.ForcePlain && (table_.header.ForceVfp || IsVfpVersion(table_.header.VersionByte));
    table_.header.UpdYear = h[1];
    table_.header.UpdMonth = h[2];
    table_.header.UpdDay = h[3];
    table_.header.RecCount = GetRecCount(h + 4);
    table_.header.RecCountBySize = table_.header.RecCount;
    table_.header.HdrLen = std::min(GetWord(h + 8), table_.header.FileSize);
    table_.header.RecLen = GetWord(h + 10);
    table_.header.RecLenUsed = table_.header.CompRecLen = table_.header.RecLen;
    table_.header.TableFlagsByte = h[28];
    table_.header.LangDriverByte = h[29];
    table_.values = ValueText::ForTable(context_.settings.showInTableCodePage, context_.settings.userCodePage,
                                        table_.header.LangDriverByte);
    table_.header.FieldCount = FieldCountFromHeaderLength(table_.header.HdrLen, table_.header.IsVfp);
    const std::int32_t limit =
        table_.header.RecLen == 0 ? 0 : std::numeric_limits<std::int32_t>::max() / table_.header.RecLen;
    if (table_.header.RecCount > limit) table_.header.RecCount = limit;
}

void HeaderCheck::ReadDescriptors() {
    nextNameLetter_ = 'A';
    runningPos_ = 2;
    table_.nextFieldPosition = 2;
    table_.header.BlankRecord = " ";
    const int n = std::min(table_.header.FieldCount, FieldTableCapacity - 1);
    if (n > 0) table_.fields.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        std::uint8_t block[2 * DescriptorSize];
        ReadBlock(static_cast<std::int64_t>(DescriptorSize) * i, block, sizeof block);
        CheckDescriptor(block);
        if (i == n) table_.terminatorByte = block[DescriptorSize];
    }
}

void HeaderCheck::DeriveLengthsAndSizes() {
    const std::int32_t n = table_.header.FieldCount;
    table_.header.CompHdrLen = 32 * n + 33;
    ReadBlock(static_cast<std::int64_t>(table_.header.FileSize) - 1, &table_.lastFileByte, 1);
    table_.header.CompRecLen = table_.nextFieldPosition - 1;
    if (table_.header.CompRecLen != table_.header.RecLen)
        table_.header.RecLenUsed =
            context_.settings.headerRecordLengthTrusted ? table_.header.RecLen : table_.header.CompRecLen;
    table_.header.DataSize = table_.header.FileSize - table_.header.HdrLen;
    if (table_.header.RecLenUsed != 0)
        table_.header.RecCountBySize = table_.header.DataSize / table_.header.RecLenUsed;
    table_.header.LastRecordCut = DataAreaEndsInsideARecord();
    if (table_.header.CompRecLen != table_.header.RecLenUsed &&
        context_.headerFaults.nameErrors < MismatchNameFaultLimit && n >= 1) {
        RecordLengthMismatchStep();
    }
}

// The bytes after the whole records are a record the file cuts short, unless they are the
// end-of-file mark (with whatever follows it) or zero bytes only, which hold no record.
bool HeaderCheck::DataAreaEndsInsideARecord() {
    if (table_.header.RecLenUsed < 2 || table_.header.RecCountBySize < 0 || table_.header.DataSize <= 0)
        return false;
    const std::int64_t wholeEnd =
        static_cast<std::int64_t>(table_.header.HdrLen) +
        static_cast<std::int64_t>(table_.header.RecCountBySize) * table_.header.RecLenUsed;
    const std::int64_t tail = static_cast<std::int64_t>(table_.header.FileSize) - wholeEnd;
    if (tail <= 0) return false;
    if (tail == 1 && table_.lastFileByte == EndOfFileMarker) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tail));
    ReadBlock(wholeEnd, bytes.data(), bytes.size());
    if (bytes.front() == EndOfFileMarker) return false;
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

bool HeaderCheck::HeaderUnusable() const {
    const std::int64_t lengthGap =
        std::llabs(static_cast<std::int64_t>(table_.header.RecLen) - table_.header.CompRecLen);
    return (context_.headerFaults.nameErrors > 0 &&
            (context_.headerFaults.typeErrors > 0 || table_.header.DataSize < 0)) ||
           table_.header.RecLen < 2 || table_.header.RecCount > table_.header.FileSize ||
           table_.header.HdrLen < SmallestUsableFile || table_.header.FieldCount < 1 ||
           lengthGap > RecordLengthTolerance;
}

// Where the records really are, when the data area does not divide into whole records from the
// header length (RecordShift.h); the data passes read them from there.
void HeaderCheck::LocateRecords() {
    if (table_.input.get() == nullptr || table_.header.HdrFatal) return;
    ShiftSearch search;
    search.HeaderLength = table_.header.HdrLen;
    search.RecordLength = table_.header.RecLenUsed;
    search.FileSize = table_.header.FileSize;
    search.EarliestStart = table_.header.CompHdrLen;
    search.HeaderCount = table_.header.RecCount;
    search.EndsWithMarker = table_.lastFileByte == EndOfFileMarker;
    table_.header.Shift = FindRecordShift(search, *table_.input.get());
    if (!table_.header.Shift.Found()) return;
    // The shifted records end where the data ends: no record is cut short.
    table_.header.RecCountBySize = table_.header.Shift.RecordCount;
    table_.header.LastRecordCut = false;
}

bool HeaderCheck::LooksLikeVfpWithWrongVersion() const {
    return table_.header.RecLen > 1 && table_.header.HdrLen > SmallestVfpHeader &&
           table_.header.FileSize >= table_.header.HdrLen;
}

}  // namespace tabrelo

#pragma once
// The table being worked on, as a value: the file opened for reading, its header values and field
// table as its header check found them, the record reader over them, the memo file its pointers
// lead into and how its text enters a report (the code page of its language-driver byte). Made by
// opening a file (OpenTableFile); the header check fills in the rest; every pass reads it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CodePage.h"
#include "engine/HeaderArea.h"
#include "engine/MemoFile.h"
#include "engine/RecordReader.h"
#include "engine/RecordShift.h"
#include "platform/ByteStream.h"

namespace tabrelo {

struct HeaderState {
    std::int32_t FileSize = 0;  // negative when it cannot be determined
    int VersionByte = 0;
    int FileVersionByte = 0;
    int NewVersionByte = 0;
    bool IsVfp = false;
    bool ForceVfp = false;
    bool ForcePlain = false;  // a Visual FoxPro version byte over a header without a backlink area
    bool VerUnknown = false;
    bool HdrFatal = false;
    std::uint8_t UpdYear = 0, UpdMonth = 0, UpdDay = 0;
    std::int32_t RecCount = 0;
    std::int32_t RecCountBySize = 0;  // whole records in the data area
    // The data area ends inside record RecCountBySize + 1 (bytes after the whole records that are
    // not the end-of-file mark): that record is kept, its missing bytes read as blanks.
    bool LastRecordCut = false;
    std::int32_t HdrLen = 0;
    std::int32_t CompHdrLen = 0;
    std::int32_t RecLen = 0;
    std::int32_t CompRecLen = 0;
    std::int32_t RecLenUsed = 0;
    std::int32_t DataSize = 0;
    std::uint8_t TableFlagsByte = 0;
    std::uint8_t LangDriverByte = 0;
    std::int32_t FieldCount = 0;
    std::string PadBeforeLast;
    std::string PadAfterRec;
    std::string BlankRecord;
    // Records found away from where the header length puts them (none on a sound table).
    RecordShifts Shift;

    // The records the file holds: the whole ones and the one it cuts short.
    std::int32_t RecordsInFile() const { return RecCountBySize + (LastRecordCut ? 1 : 0); }
};

struct FieldEntry {
    std::string Name;       // as written after repair (faulty characters replaced), up to 10 chars
    std::string ShownName;  // with colour marks around replaced characters
    std::string Note;       // description of a name fault; empty when sound
    char Type = ' ';
    std::int32_t Length = 0;
    std::int32_t Decimals = 0;
    std::int32_t Position = 0;  // 1-based position in the record text (field 1 at 2)
    bool System = false;        // a Visual FoxPro system field: name and descriptor kept as they are
};

inline constexpr int FieldTableCapacity = 2064;

struct OpenTable {
    OpenTable() = default;
    OpenTable(const OpenTable&) = delete;
    OpenTable& operator=(const OpenTable&) = delete;

    // The open input file (null when none).
    std::unique_ptr<ByteStream> input;
    HeaderArea headerArea;           // of input: forgotten whenever input changes
    HeaderState header;              // of the last header check (the values stay until the next one)
    std::vector<FieldEntry> fields;  // fields[0] is field 1
    // The memo file of the last header check of a data pass (null when the memo check is off or
    // the table has no memo field).
    std::unique_ptr<MemoFile> memo;
    // How table text enters a report line: set with the language-driver byte of each header read.
    ValueText values;
    // The records of input as the header check measured them; the field checks judge its CurValue.
    RecordReader reader{header, fields, input};
    std::uint8_t headerBytes[32] = {};   // the file header as last read (the repair's header copy)
    std::int32_t nextFieldPosition = 0;  // the position field n + 1 would have
    // The byte after the last descriptor (0x00 past the end of the file) and the file's last byte.
    std::uint8_t terminatorByte = 0;
    std::uint8_t lastFileByte = 0;

    bool IsOpen() const { return input != nullptr; }
    const FieldEntry& Field(int i) const { return fields[static_cast<std::size_t>(i - 1)]; }
    FieldEntry& Field(int i) { return fields[static_cast<std::size_t>(i - 1)]; }
};

struct PassContext;

// What an open did: opened the table, found no such file (a folder is none either), could not
// open the file, or refused because a table is already open.
enum class OpenResult : std::uint8_t { Opened, NoSuchFile, NotOpened, AlreadyOpen };

// Opens `path` (a pair of quotes around it removed) for reading as the table of `table`, which
// starts without fields or counts (its header values stay until the next header check). With a
// table already open nothing changes (AlreadyOpen); otherwise the context's table name becomes
// the path, so that the reports name it even when it could not be opened.
OpenResult OpenTableFile(OpenTable& table, PassContext& context, const std::string& path);
void CloseTable(OpenTable& table);
// The field table, the reader's block and the counts go; the header values stay until the next
// header check overwrites them.
void ClearFileState(OpenTable& table, PassContext& context);

}  // namespace tabrelo

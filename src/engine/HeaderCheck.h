#pragma once
// The header check of the open table: two passes over the file header and the field descriptors,
// which fill in the table's header values and field table, and, by operation, the structure report
// or the short header block a data pass starts with. A pass builds one for its one check.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/OpenTable.h"
#include "engine/Operation.h"
#include "engine/PassContext.h"

namespace tabrelo {

class HeaderCheck {
public:
    HeaderCheck(OpenTable& table, PassContext& context) : table_(table), context_(context) {}

    // Reads and judges the header of the table for `operation`, reports what the operation shows
    // of it, and for a data pass finds the memo file.
    void Run(Operation operation);

private:
    bool ReadHeaderPass(Operation operation, bool classify);
    bool ReadAndJudgeHeader(bool classify);
    void ReadWholeHeader(bool classify);
    void ChooseForcedLayout();
    void ResetHeaderState();
    std::int32_t InputFileSize();
    void ReadBlock(std::int64_t offset, std::uint8_t* buffer, std::size_t n);
    void ReadHeaderValues(bool classify);
    void ReadDescriptors();
    void DeriveLengthsAndSizes();
    bool DataAreaEndsInsideARecord();
    bool HeaderUnusable() const;
    void LocateRecords();
    bool LooksLikeVfpWithWrongVersion() const;
    void PreparePane();
    void ReportNotOpen();
    void FinishStructureCheck();
    void PrepareMemoFile(Operation operation);
    // Field descriptors.
    void CheckDescriptor(const std::uint8_t* block);
    void CheckOrdinaryName(const std::uint8_t* block, FieldEntry& field);
    std::string NameFaultNote(const std::string& markedDump, bool bytesAfterEnd) const;
    void AppendBlankValue(char type, std::int32_t length, std::int32_t decimals);
    void RecordLengthMismatchStep();
    std::string FieldListingLineFor(int k);
    // Reports.
    void ReportStructure();
    void ReportHeaderBrief(Operation operation);
    void ReportFatalHeader(Operation operation);
    void NewTypeByte();
    void RaiseIssue(int code);
    std::string ValueLine(const std::string& key, const std::string& value) const;
    std::string UpdateDateText() const;
    std::string RecordCountLine() const;
    std::string VersionFoundLine() const;
    std::string ForcedLayoutLine() const;
    void ReportStructureVersion();
    std::string LatinOneNote() const;
    void ReportTableFlags();
    void ReportHeaderLength();
    void ReportTerminator();
    void ReportDataArea();
    void ReportRecordLengthCheck();
    std::string RecordShiftLine() const;
    void ReportBriefVersion(Operation operation);

    OpenTable& table_;
    PassContext& context_;
    char nextNameLetter_ = 'A';  // the generated letter, shared by the fields of one pass
    std::int32_t runningPos_ = 2;
};

// The version byte a repaired file starts from, before any conversion option: the header's byte;
// for a header read in the Visual FoxPro layout under another byte, the file's own byte when it is
// a known one and fits the fields.
int VersionByteToKeep(const OpenTable& table, const MessageCatalogue& catalogue);

}  // namespace tabrelo

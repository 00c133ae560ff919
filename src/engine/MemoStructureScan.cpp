// The scan of every memo pointer of a table before its records are walked (MemoStructure.h).
#include "engine/Engine.h"
#include "engine/MemoStructure.h"
#include "engine/RecordReader.h"

namespace tabrelo {

namespace {

// A binary memo field outside Visual FoxPro keeps its block pointer in 10 bytes.
constexpr std::int32_t PlainBinaryMemoLength = 10;
constexpr std::int32_t BlobPointerLength = 4;

}  // namespace

// Memo types always count. 'W' counts only in a Visual FoxPro table with a 4-byte field, and 'B'
// only outside one with a 10-byte field. Any other type or length is skipped.
bool HoldsMemoBlock(char type, std::int32_t length, bool visualFoxPro) {
    if (IsMemoType(type)) return true;
    if (type == 'W') return visualFoxPro && length == BlobPointerLength;
    return type == 'B' && !visualFoxPro && length == PlainBinaryMemoLength;
}

void MemoStructure::ScanTable(RecordReader& reader, const HeaderState& header,
                              const std::vector<FieldEntry>& fields) {
    // Field numbers are kept 1-based because ReadField takes them that way, so fields[] is indexed
    // with i - 1.
    std::vector<int> pointerFields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (HoldsMemoBlock(fields[i].Type, fields[i].Length, header.IsVfp))
            pointerFields.push_back(static_cast<int>(i + 1));
    // A table with no pointer fields returns before any record is read and without calling Finish.
    if (pointerFields.empty()) return;
    const std::int32_t records = header.RecordsInFile();
    for (std::int32_t k = 1; k <= records; ++k) {
        const std::string_view record = reader.RecordView(k);
        for (const int i : pointerFields) {
            const FieldEntry& field = fields[static_cast<std::size_t>(i - 1)];
            std::string_view value;
            // A non-empty record view lets the value be cut from memory. An empty view falls back
            // to reading the single field through the reader.
            if (!record.empty()) {
                value = RecordReader::FieldValueIn(field, record);
            } else {
                reader.ReadField(i, k);
                // A failed read ends the scan at once, but Forget and Finish still run so the
                // pointers noted so far are closed off.
                if (reader.ReadStatus() == RecordReader::RecordReadStatus::Failed) {
                    reader.Forget();
                    Finish();
                    return;
                }
                value = reader.CurValue();
            }
            // A 4-byte field is parsed as a binary pointer, and any other length as the wider
            // stored form.
            Note(ParseMemoPointer(value, field.Length == 4));
        }
    }
    reader.Forget();
    Finish();
}

}  // namespace tabrelo

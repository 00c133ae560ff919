#pragma once
// The user's recoding table, kept in the small table file "TR_TAB.DBF": one record per byte value
// in file order, with the fields
//   S1       1  the character of the byte value (a blank for 0 to 31)
//   OLD_VAL  2  the byte value in two upper-case hexadecimal digits
//   S2       1  the character of NEW_VAL (a blank for 0 to 31)
//   NEW_VAL  2  the replacement byte in two upper-case hexadecimal digits
// The record's position, not a stored key, decides which byte value it stands for. Bytes are kept
// as they are (no code-page translation of S1 and S2).
#include <string>

#include "commands/DbfDataSet.h"

namespace tabrelo {

inline constexpr const char* RecodingTableName = "TR_TAB.DBF";

// Blanks trimmed, padded on the left with "0" to two characters, upper-cased; `fallback` when any
// character is not a hexadecimal digit.
std::string TstFrm_Hex(const std::string& text, const std::string& fallback);

// The correction run before a row is stored: NEW_VAL through TstFrm_Hex (an invalid code reverts
// to OLD_VAL, the identity) and S2 recomputed from it.
void RecodingBeforePost(DbfDataSet& table);

enum class RecodingTableStatus { Ready, Created, Remade, Unusable };

// Start-up preparation: rewrites OLD_VAL and S1 of the first 256 rows from their position,
// corrects NEW_VAL and S2, and appends identity rows up to 256. The table stays open with the
// correction hook installed.
//   Created  the file was missing: a table of 256 identity rows was built under a temporary name
//            beside it and renamed into place when complete, so a full disk never leaves a
//            half-made table behind;
//   Remade   the file was empty or, though readable, no table: made anew the same way;
//   Unusable the file cannot be opened or written, or lacks one of the four fields at its width
//            (left as it is); the table is left closed.
RecodingTableStatus PrepareRecodingTable(DbfDataSet& table, const std::string& path);

// The one line a face shows for a status that needs one (empty for Ready and Created).
std::string RecodingTableStatusLine(RecodingTableStatus status, const std::string& path);

// NEW_VAL of the first 256 records (or fewer, when the table is shorter) joined in record order.
std::string JoinNewValues(DbfDataSet& table);

// Section "Table3" keys "1" to "16" receive 32 characters each of `joined` (empty where it is
// shorter). Throws IniWriteError when the settings file cannot be written.
void WriteTable3(const std::string& iniPath, const std::string& joined);

}  // namespace tabrelo

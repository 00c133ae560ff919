#pragma once
// Small byte-level helpers of the field value checks. They work on the field's bytes in place
// (string_view in, at most one result string out) because they run for every field of every record.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/SettingsSnapshot.h"
#include "platform/DateTime.h"
#include "platform/Text.h"

namespace tabrelo {

// What gets shown of a byte in a log line: the identity, except that 0x00 and the bytes that
// break or shift a text line (0x09-0x0D) become "?". 0x01-0x08 and 0x0E-0x1F are shown unchanged.
const CodeTable& DisplayTable();

// Every byte b replaced by table[b]; the length never changes.
std::string TranslateBytes(std::string_view value, const CodeTable& table);
void TranslateInPlace(std::string& value, const CodeTable& table);

// 1-based position of the first 0x00 byte / of the first byte below 0x20; 0 when there is none.
int FirstNulPos(std::string_view value);
int FirstCtrlPos(std::string_view value);

bool IsAllBlank(std::string_view value);  // true for an empty value too
// The marks other writers leave for a missing value, which readers of the format read as empty:
// a number of "*" (and blanks), a date of "0" (and blanks), "00000000" or "       0". Blanks
// alone are no mark (they are the empty value itself).
bool IsEmptyNumberMark(std::string_view value);
bool IsEmptyDateMark(std::string_view value);
bool IsAllDigits(std::string_view value);  // false for an empty value

// -1: all blanks; 0: no leading blank and all digits; otherwise the 1-based position of the first
// non-blank byte when the value begins with blanks, else of the first non-digit.
int ScanDateDigits(std::string_view value);

bool IsValidYmd(int year, int month, int day);
// The calendar date of a YYYYMMDD text (only meaningful for a text that passed IsValidYmd).
Date YmdToDate(std::string_view ymd);
// A date as YYYYMMDD, zero-filled.
std::string DateToYmd(const Date& date);
// True when the first 8 bytes of the text are the digits of a valid calendar date.
bool IsValidYmdText(std::string_view ymd);

// The six bytes a logical field may hold: blank, "?", "F", "N", "T", "Y" (upper case only).
bool IsValidLogicByte(char c);
bool IsValidLogicValue(std::string_view value);
// The value with each lower-case y, n, t, f in upper case: the same truth value in the form every
// reader of the format accepts. Every other byte stays as it is.
std::string LogicLettersUpperCase(std::string_view value);
// The replacement of a faulty logical value (also the blank-record template's value):
// DefLogicFld 0 "T", 1 "F", 2 "?", anything else " "; TransfLogFld 1 writes T/F as Y/N.
char LogicReplacement(int defLogicFld, int transfLogFld);

// The deletion flag (record byte 0). Valid: blank (live) or "*" (deleted). With ChkFrstEr on any
// other byte is a fault, repaired to a blank (IndDelInSp on) or "*" (off). The effective flag is what
// the record loops count and write: the repaired byte, with "*" turned into a blank by RestDelRec.
// A deletion-flag fault carries no error code (ErInFirstB is listed with the settings only).
struct DeletionFlag {
    bool Faulty = false;
    char Repaired = ' ';
    char Effective = ' ';
};
DeletionFlag JudgeDeletionFlag(char firstByte, const PassSettings& s);

// The part of a record text a field occupies: `length` bytes from the 1-based `position`, or fewer
// where the record text ends earlier; empty when the position lies beyond the text.
std::string_view FieldSlice(std::string_view record, std::int32_t position, std::int32_t length);

// Placeholders filled in one sweep over the template: the first occurrence of each token is replaced,
// and a value is never searched again, so data holding a "<#1#>" cannot be filled in a second time.
struct PlaceholderValue {
    std::string_view Token;
    std::string_view Value;
};
std::string FillPlaceholders(std::string_view text, std::initializer_list<PlaceholderValue> values);

}  // namespace tabrelo

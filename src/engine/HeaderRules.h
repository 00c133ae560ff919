#pragma once
// Small rules of the header check that need no file: the table-flags byte, the century of the
// date of last update, the version byte a repair writes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace tabrelo {

struct FieldEntry;

struct TableFlagBits {
    bool index = false;       // bit 0: a structural index file exists
    bool memo = false;        // bit 1: the table has a memo file
    bool database = false;    // bit 2: the table belongs to a database container
    bool outOfRange = false;  // above 7: shown as a whole byte, the three flags all false
};
TableFlagBits TableFlags(std::uint8_t flagsByte);

// Year of last update from header byte 1: below 30 is 20YY, 30-99 is 19YY, 100 and above count
// from 2000 again (YY - 100), as some writers store years past 1999.
int UpdateYear(std::uint8_t yy);

bool IsCalendarDate(int year, int month, int day);

// The three numbers of a date that is not a calendar date, in the user's date order: day and
// month as they stand (two digits where the pattern asks for two), the year always in full, so
// nothing is hidden from the reader.
std::string RawDateText(int year, int month, int day, const UserDateFormat& format);

// Whether a version byte outside the Visual FoxPro layout fits a table whose header carries the
// Visual FoxPro area: no field of a type only that layout has, no system field, memo fields 10
// bytes wide (ASCII block numbers), and a byte with the memo mark when there are memo fields.
bool PlainVersionByteFitsFields(int versionByte, const std::vector<FieldEntry>& fields);

struct VersionChoice {
    int versionByte = 0;  // 0x30 while the header is read as Visual FoxPro
    bool isVfp = false;
    bool standardHeader = false;  // "ExclBit1": a plain header stays plain, so it wins over ExclBit3
    bool vfpToPlain = false;      // "ExclBit2"
    bool plainToVfp = false;      // "ExclBit3"
    bool useChosenByte = false;   // "ExclBit4"
    bool groupMode = false;
    bool verUnknown = false;
    int chosenByte = 0x03;
};
// A layout conversion always yields a byte of the target layout; a plain type change never
// crosses layouts; in a group run the chosen byte replaces only a faulty version byte.
// The one rule for the byte a repair writes: the short header block names it and the repaired
// header gets it.
int NewVersionByteFor(const VersionChoice& c);

}  // namespace tabrelo

/*
 * Reads small header facts without touching any file: it splits the table-flags byte into its
 * three flags, puts a century on the two-digit update year, and checks and prints dates. It also
 * judges whether a plain version byte fits a field list, and picks the version byte a repair
 * writes. Each function stands alone: none keeps state, and they can be called in any order.
 */
#include "engine/HeaderRules.h"

#include <cctype>
#include <string_view>

#include "engine/DbfLayout.h"
#include "engine/Engine.h"
#include "engine/MemoFile.h"

namespace tabrelo {

TableFlagBits TableFlags(std::uint8_t flagsByte) {
    TableFlagBits bits;
    // A byte above 7 has bits the three flags do not cover, so none is read from it: 9 gives
    // outOfRange with index, memo and database all false.
    if (flagsByte > 7) {
        bits.outOfRange = true;
        return bits;
    }
    bits.index = (flagsByte & 0x01) != 0;
    bits.memo = (flagsByte & 0x02) != 0;
    bits.database = (flagsByte & 0x04) != 0;
    return bits;
}

int UpdateYear(std::uint8_t yy) {
    // Worked values: 24 gives 2024, 85 gives 1985 and 123 gives 2023.
    if (yy < 30) return 2000 + yy;
    if (yy <= 99) return 1900 + yy;
    return 2000 + (yy - 100);
}

bool IsCalendarDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    return day <= DaysInMonth(year, month);
}

namespace {

std::string Padded(int value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace

std::string RawDateText(int year, int month, int day, const UserDateFormat& format) {
    const std::string& pattern = format.shortDateFormat;
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
        std::size_t run = 1;
        // Counts how many times the same letter repeats, ignoring case, so the pattern is handled
        // one run at a time: "dd.MM.yyyy" with 5 March 2024 gives "05.03.2024", and "d/M/yy" with
        // separator '-' gives "5-3-2024", since the year run length is ignored.
        while (i + run < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + run])) == c)
            ++run;
        if (c == 'd') {
            out += Padded(day, run >= 2 ? 2 : 1);
        } else if (c == 'm') {
            out += Padded(month, run >= 2 ? 2 : 1);
        } else if (c == 'y') {
            out += std::to_string(year);
        } else if (c == '/') {
            out.append(run, format.dateSeparator);
        } else {
            // Any other run, such as a literal dot or space, is copied as it stands.
            out.append(pattern, i, run);
        }
        i += run;
    }
    return out;
}

namespace {

constexpr int MemoMark = 0x80;
constexpr std::int32_t PlainMemoPointerLength = 10;

// Types no plain writer uses: currency, date-time, integer, variable-length, blob, varbinary, the
// null flags, and B as an 8-byte double (a plain B is a 10-byte memo field).
bool VfpOnlyField(const FieldEntry& field) {
    if (field.System) return true;
    // A 'B' field is counted as plain only at the 10-byte memo pointer width.
    if (field.Type == 'B') return field.Length != PlainMemoPointerLength;
    return std::string_view("YTIVWQ0").find(field.Type) != std::string_view::npos;
}

}  // namespace

bool PlainVersionByteFitsFields(int versionByte, const std::vector<FieldEntry>& fields) {
    // A Visual FoxPro byte is never a plain byte, so it fails before the fields are looked at.
    if (IsVfpVersion(versionByte)) return false;
    bool memoFields = false;
    for (const FieldEntry& field : fields) {
        if (VfpOnlyField(field)) return false;
        if (IsMemoType(field.Type) || field.Type == 'B') {
            if (field.Length != PlainMemoPointerLength) return false;
            memoFields = true;
        }
    }
    // With memo fields the byte needs bit 0x80: 0x83 passes and 0x03 fails. Without memo fields
    // either byte passes.
    return !memoFields || (versionByte & MemoMark) != 0;
}

int NewVersionByteFor(const VersionChoice& c) {
    const bool chosenIsVfp = IsVfpVersion(c.chosenByte);
    int result = c.versionByte;
    // A Visual FoxPro byte over a plain header turns plain with the layout it already has.
    const bool vfpByte = c.isVfp || IsVfpVersion(c.versionByte);
    if (vfpByte && c.vfpToPlain) {
        result = (c.useChosenByte && !chosenIsVfp) ? c.chosenByte : 0x03;
    } else if (!c.isVfp && c.plainToVfp && !c.standardHeader) {
        result = (c.useChosenByte && chosenIsVfp) ? c.chosenByte : 0x30;
    }
    // Both conversion branches above need vfpToPlain or plainToVfp, so in this case result still
    // holds versionByte. The chosen byte replaces it only when it is of the same layout as the
    // header.
    const bool typeChangeOnly = c.useChosenByte && !c.vfpToPlain && !c.plainToVfp;
    if (typeChangeOnly && (!c.groupMode || c.verUnknown)) {
        if (c.isVfp == chosenIsVfp) result = c.chosenByte;
    }
    return result;
}

}  // namespace tabrelo

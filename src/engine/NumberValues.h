#pragma once
// Classification, layout repair and cleaning of numeric (type N) field values. W, the width, is the
// length of the value handed in (one byte short for the last field of a record shorter than its fields).
#include <string>
#include <string_view>

#include "engine/SettingsSnapshot.h"

namespace tabrelo {

// Classes of ClassifyNumber. A positive class is the 1-based position of the first byte that is not
// allowed (W + 1 for a lone minus).
inline constexpr int NumValid = 0;
inline constexpr int NumBlank = -1;
inline constexpr int NumLeftAligned = -22;      // trailing blanks, otherwise consistent
inline constexpr int NumTrailNoPoint = -24;     // trailing blanks, no point, D > 0
inline constexpr int NumTrailPointNoDec = -26;  // trailing blanks, one point, D = 0
inline constexpr int NumPointMisplaced = -33;   // one point, D > 0, not at position W - D
inline constexpr int NumNoPoint = -44;          // no point, D > 0
inline constexpr int NumManyPoints = -55;       // more than one point
inline constexpr int NumPointNoDec = -66;       // one point, D = 0

int ClassifyNumber(std::string_view value, int decimals);

// The number checks run at all (one of ChkNmErr, ChkDcErr, ChkNmErr2 on).
bool NumberChecksOn(const PassSettings& s);
// The gates of a pass: whether a value of this class goes to CheckNumberField. Without InfFmtNum a
// blank value needs ChkNmErr2 and the classes -22, -24, -33, -44 need ChkDcErr; with InfFmtNum every
// class other than 0 goes. Includes NumberChecksOn.
bool NumberCheckDue(const PassSettings& s, int numberClass);

// Outcomes of FormatNumber.
inline constexpr int FmtFits = 0;
inline constexpr int FmtIntegerTooLong = 1;
inline constexpr int FmtTooManyDecimals = 2;
inline constexpr int FmtFractionWithoutDecimals = 3;

struct FormattedNumber {
    std::string Value;  // W bytes
    int Outcome = FmtFits;
};
FormattedNumber FormatNumber(std::string_view value, int decimals, int numberClass);

// The replacement of an invalid number (classes -55 and k > 0). With formatToDecimals (InfFmtNum)
// the result is printed like FormatNumber's; otherwise it is padded on the left to W.
std::string CleanNumber(std::string_view value, int decimals, bool formatToDecimals);

std::string StripLeadZeros(std::string_view text);
std::string StripTrailZeros(std::string_view text);

// A number text (optional "-", digits, optional "." and digits; reading stops at anything else)
// printed right-aligned in `width` with exactly `decimals` decimals, rounded half away from zero
// (a negative number keeps its "-" when it rounds to zero); a text longer than the width keeps its
// rightmost `width` characters.
std::string PrintFixed(std::string_view number, int width, int decimals);

}  // namespace tabrelo

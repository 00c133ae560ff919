#pragma once
// The text rules of the options page's boxes, without any widget. A box whose text breaks its rule
// is never refused: it gets a valid text instead, most of them when the box is left.
#include <string>

namespace tabrelo {

// A number text that does not fit a 32-bit signed number becomes "2147483647": longer than ten
// characters, or ten characters sorting after "2147483647"; shorter texts are kept.
std::string ClampNumberText(const std::string& text);

// Trimmed; empty becomes `fallback`; then clamped.
std::string NVL(const std::string& text, const std::string& fallback);

// Trimmed; empty or "0" becomes `fallback`; then clamped. Used when a box is filled at start-up.
std::string G_INI(const std::string& text, const std::string& fallback);

// An error code from 1 to 999 out of whatever was typed: only the digits of the trimmed text count,
// at most the first six of them; none or zero gives "1", above 999 gives "999", else the value
// without leading zeros.
std::string TstErCode(const std::string& text);

// 1-based position of the first character that is a leading blank or not a digit; 0 when every
// character is a digit; -1 when every character is a blank.
int ChkFormatDT(const std::string& text);

// True when `text` is not an acceptable YYYYMMDD date. Only digits are accepted; year, month and day
// are read from characters 1-4, 5-6 and 7-8 (later characters are not looked at). Fewer than eight
// digits hold no complete date and are not acceptable.
bool ChkTrSpDt(const std::string& text);

// The value of date for empty dates, once its box is left: empty stays empty, "Null" in any case
// stays as typed (trimmed), an acceptable YYYYMMDD date stays, anything else becomes "Null".
std::string EmptyDateOnExit(const std::string& text);

// The records to load: empty, "All" in any case or digits are kept (trimmed); anything else is "All".
bool RecordsToLoadIsValid(const std::string& text);
std::string RecordsToLoadValue(const std::string& text);

}  // namespace tabrelo

#pragma once
// Report texts of the window's commands under their published names: placeholder filling, elapsed
// times in figures and in words, the start moment in the user's own formats, folder paths with
// their trailing separator, the time stamp of file names.
#include <string>

#include "platform/DateTime.h"

namespace tabrelo {

// Every "<#n#>" of `text` replaced by `value`, scanning on after each inserted value, so a value
// that holds the placeholder itself is not replaced again; "<#1#>" never matches inside "<#10#>".
std::string Repl_Prm(const std::string& text, const std::string& value, int n);

// Whole seconds from `from` to `to` as h:mm:ss (hours 0 to 23: a day or more keeps only its part
// below 24 hours). A clock that went backwards gives "0:00:00".
std::string FrmTmS(const DateTime& from, const DateTime& to);

// An h:mm:ss (or hh:mm:ss) time in words: "File Header" key "38" below one hour, else "37", with
// hours and minutes without a leading zero and seconds in two digits.
std::string FrmTmLg(const std::string& iniPath, const std::string& elapsed);

// Code "00": the date in the user's short format, one blank, the time of day in the user's format.
std::string DtStrOS(const std::string& code, const DateTime& moment, const UserDateFormat& format);

// Blanks trimmed; empty becomes the root ("/"); one trailing separator added when missing.
std::string AddSlsh(const std::string& path);

// "_" + YYMMDD + "_" + hhmmss of `moment`.
std::string TimeStampOf(const DateTime& moment);

}  // namespace tabrelo

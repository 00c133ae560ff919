#pragma once
// Text helpers of the group run and its list log: placeholder filling, elapsed times in figures
// and in words, the start moment in the user's own formats, folder paths with their trailing
// separator, the settings reader and writer of the window, and the list-log writer.
#include <string>

#include "platform/ByteStream.h"
#include "platform/DateTime.h"

namespace tabrelo {

class LogPane;
class ReportSink;

// The window's settings access: an empty text for a missing file, section or key. The writer
// throws IniWriteError naming the file when the file system refuses the write.
std::string GetValoareIni(const std::string& iniPath, const std::string& section, const std::string& key);
void PutValoareIni(const std::string& iniPath, const std::string& section, const std::string& key,
                   const std::string& value);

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

// Writes the pane's lines (each ended by CR LF, lines with "<#-#>" left out) to
// AddSlsh(logDir) + name up to its first "." + time stamp + kind + ".Log". A missing log folder
// gives the "File Header" "23" line in `pane`'s own sink; a file that cannot be written in full
// gives one line there too.
void WriteMemoL(ReportSink& sink, const std::string& logDir, const std::string& iniPath,
                const std::string& name, char kind, const DateTime& moment,
                FileOpener& opener = DefaultFileOpener());

}  // namespace tabrelo

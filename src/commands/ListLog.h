#pragma once
// The list log of the group run: the group pane saved as a text file.
#include <string>

#include "platform/ByteStream.h"
#include "platform/DateTime.h"

namespace tabrelo {

class ReportSink;

// Writes the pane's lines (each ended by CR LF, lines with "<#-#>" left out) to
// AddSlsh(logDir) + name up to its first "." + time stamp + kind + ".Log". A missing log folder
// gives the "File Header" "23" line in `pane`'s own sink; a file that cannot be written in full
// gives one line there too.
void WriteMemoL(ReportSink& sink, const std::string& logDir, const std::string& iniPath,
                const std::string& name, char kind, const DateTime& moment,
                FileOpener& opener = DefaultFileOpener());

}  // namespace tabrelo

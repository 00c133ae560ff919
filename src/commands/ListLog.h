#pragma once
// The list log of the group run: the group pane saved as a text file.
#include <cstdint>
#include <string>

#include "engine/PassLog.h"
#include "platform/ByteStream.h"
#include "platform/DateTime.h"

namespace tabrelo {

class ReportSink;

// Writes the pane's lines (each ended by CR LF, lines with "<#-#>" left out) to
// AddSlsh(logDir) + name up to its first "." + time stamp + kind + ".Log", with `permissions`
// (those of the most private table it names), complete or not at all. A missing log folder gives
// the "File Header" "23" line in `pane`'s own sink; a file that cannot be written gives one line
// there too, leaves nothing behind and returns false.
bool WriteMemoL(ReportSink& sink, const std::string& logDir, const std::string& iniPath,
                const std::string& name, char kind, const DateTime& moment,
                FileOpener& opener = DefaultFileOpener(), std::uint32_t permissions = PrivateLogPermissions);

}  // namespace tabrelo

#pragma once
// The backup copy a repair in place makes before it touches the table, and the last step of such a
// repair: the finished temporary file taking the table's place.
#include <string>

namespace tabrelo {

class FileOpener;

// Copies `from` into a new file `to` (never over an existing one) through the opener, flushes it
// to the device and gives it the source's last-written time, as a copy made by the desktop does.
// On any failure the partial copy is removed and the result is false: a backup is complete or
// absent.
bool CopyForBackup(FileOpener& opener, const std::string& from, const std::string& to);

// Moves the finished `temporary` over `target`, with the target's permission bits, so the table
// keeps who may read and write it. False (and the target as it was) when the move fails.
bool LandOverTarget(const std::string& temporary, const std::string& target);

}  // namespace tabrelo

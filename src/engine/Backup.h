#pragma once
// Files a repair writes under a temporary name and gives their final name only when complete: the
// backup copy made before a repair in place touches the table, the repaired file, and the copy
// kept when a repaired table may not take the table's place. A crash leaves at worst a temporary
// file, which a later run recognises by its name and removes once no live run holds it.
#include <cstdint>
#include <functional>
#include <string>

namespace tabrelo {

class FileOpener;

// Names of temporary files: hidden, beside their final place, ending in TemporarySuffix.
inline constexpr const char* TemporarySuffix = ".tabrelo-tmp";
bool IsTemporaryName(const std::string& fileName);

// The final name for a counter (0, 1, 2, ...).
using NameForCounter = std::function<std::string(int counter)>;

struct PlacedFile {
    std::string Path;  // empty when the file could not be placed
    int Counter = -1;
};

// Gives the complete file `temporary` the first name nameFor(counter) from `firstCounter` on that
// nothing has yet; a name taken meanwhile by another process moves on to the next counter (the
// rename itself refuses a taken name, so there is no window between a test and the rename).
// `Failed` outcomes of the rename (another device) end with an empty path and `temporary` as it was.
PlacedFile PlaceUnderFreeName(FileOpener& opener, const std::string& temporary, const NameForCounter& nameFor,
                              int firstCounter);

// Copies `from` into a private temporary file in `folder`, flushed to the device, with the
// source's last-written time and the given permission bits, then places it as above. On any
// failure nothing of the copy is left.
PlacedFile CopyUnderFreeName(FileOpener& opener, const std::string& from, const std::string& folder,
                             const NameForCounter& nameFor, int firstCounter, std::uint32_t permissions);

// Copies `from` to exactly the name `to` (never over anything), flushed, with the source's
// last-written time and the given permission bits: complete or not at all. For a file that goes
// beside another under that one's name, such as the memo file of a table copy.
bool CopyUnderName(FileOpener& opener, const std::string& from, const std::string& to,
                   std::uint32_t permissions);

// Removes the temporary files in `folder` that no live run holds; returns how many went.
int RemoveStaleTemporaries(FileOpener& opener, const std::string& folder);

}  // namespace tabrelo

#pragma once
// Names of the files a repair writes beside the table: the stamped copy (backup or repaired file)
// and the rejected-records file, both in the backup folder, and the temporary file that a repair in
// place writes before it lands over the table.
//
//   stamped name   B + S + T + C + E          (ORDERS_261212_053734.DBF, ORDERS_261212_053734_1.DBF)
//   rejected name  B + S + T + "_BAD" + C + E (ORDERS_261212_053734_BAD.DBF)
//
// B the backup folder with its separator, S the table's name before its first ".", E the rest
// from that "." (at most 50 characters), T the time stamp of the pass, C the counter: empty, then
// "_1", "_2", ... The stamp carries only the second, so two repairs within one second (or two
// tables of one name in a group run) would meet on one name; the counter keeps every earlier
// output as it is. A table with a memo file or a code page file has it copied beside each of these
// files under the same stem (ORDERS_261212_053734.FPT), so those names count as taken too.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tabrelo {

class FileOpener;
class ByteStream;

// The longest file name most file systems take (bytes; on Windows UTF-16 units, never more).
inline constexpr std::size_t MaxFileNameBytes = 255;

struct StampedNameSet {
    std::string Stamped;
    std::string Rejected;
    bool StemShortened = false;  // the table's name was too long for the stamped names
};

// counter 0 gives the plain names. A stem so long that a name with the stamp, "_BAD", a counter and
// the longest extension would pass MaxFileNameBytes is cut (at a character) so that it fits: the
// stamp and the extension are kept.
StampedNameSet StampedNames(const std::string& folderWithSeparator, const std::string& fileName,
                            const std::string& stamp, int counter);

// The smallest counter whose stamped and rejected names are both free, and with files beside the
// table (`sidecarPaths`: the memo file, the code page file; empty entries count for nothing) also
// the names their copies would take; -1 when none of the first ten
// thousand is (the folder is then no place to write into anyway). Only a first guess: the
// files themselves are created (or renamed into place) so that a name taken meanwhile by another
// run moves on to the next counter.
int FirstFreeCounter(FileOpener& opener, const std::string& folderWithSeparator, const std::string& fileName,
                     const std::string& stamp, const std::vector<std::string>& sidecarPaths = {});

// A hidden private file beside `target`, created empty and new (never an existing one) and held as
// in use while its stream lives, for output that gets its final name by rename when it is
// complete. Empty name and null stream on failure.
struct CreatedFile {
    std::string Path;
    std::unique_ptr<ByteStream> Stream;
};
CreatedFile CreateTemporaryBeside(FileOpener& opener, const std::string& target);

}  // namespace tabrelo

#include "engine/Backup.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/RepairNames.h"
#include "platform/ByteStream.h"
#include "platform/FileSystem.h"

namespace tabrelo {

namespace {

constexpr std::size_t CopyBlockSize = 1 << 20;
constexpr int CounterAttempts = 1000;

// Every byte of `in` into `out`, block by block; the copy is as long as the source said it was.
bool CopyContent(ByteStream& in, ByteStream& out) {
    const std::int64_t size = in.size();
    if (size < 0) return false;
    std::vector<char> block(CopyBlockSize);
    std::int64_t offset = 0;
    while (offset < size) {
        const std::int64_t got = in.readAt(offset, block.data(), block.size());
        if (got <= 0) return false;  // a source that ends early changed under the copy
        if (!out.writeAt(offset, block.data(), static_cast<std::size_t>(got))) return false;
        offset += got;
    }
    return out.size() == size || out.size() < 0;
}

bool CopyInto(FileOpener& opener, const std::string& from, ByteStream& out) {
    std::unique_ptr<ByteStream> in = opener.open(from, OpenMode::ReadShared);
    return in != nullptr && CopyContent(*in, out) && out.flush();
}

// Copies `from` into a private temporary file beside `besideName`, flushed, with the source's
// last-written time and the given permission bits, and lets `place` give it its final name while
// the stream still holds it (so no other run takes it for a leftover). Nothing of a failed copy
// or placing is left.
PlacedFile CopyAndPlace(FileOpener& opener, const std::string& from, const std::string& besideName,
                        std::uint32_t permissions,
                        const std::function<PlacedFile(const std::string&)>& place) {
    CreatedFile temporary = CreateTemporaryBeside(opener, besideName);
    if (temporary.Stream == nullptr) return {};
    bool copied = false;
    try {
        copied = CopyInto(opener, from, *temporary.Stream);
    } catch (const std::exception&) {
        copied = false;
    }
    PlacedFile placed;
    if (copied) {
        if (const auto source = opener.facts(from)) opener.setLastWrite(temporary.Path, source->LastWrite);
        opener.setPermissions(temporary.Path, permissions);
        placed = place(temporary.Path);
    }
    temporary.Stream.reset();
    if (placed.Path.empty()) opener.remove(temporary.Path);
    return placed;
}

}  // namespace

bool IsTemporaryName(const std::string& fileName) {
    const std::string suffix = TemporarySuffix;
    return fileName.size() > suffix.size() + 1 && fileName.front() == '.' &&
           fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

PlacedFile PlaceUnderFreeName(FileOpener& opener, const std::string& temporary, const NameForCounter& nameFor,
                              int firstCounter) {
    for (int counter = firstCounter; counter < firstCounter + CounterAttempts; ++counter) {
        const std::string name = nameFor(counter);
        const RenameOutcome outcome = opener.renameNew(temporary, name);
        if (outcome == RenameOutcome::Done) return {name, counter};
        if (outcome == RenameOutcome::Failed) break;
    }
    return {};
}

PlacedFile CopyUnderFreeName(FileOpener& opener, const std::string& from, const std::string& folder,
                             const NameForCounter& nameFor, int firstCounter, std::uint32_t permissions) {
    return CopyAndPlace(opener, from, folder + FileNameOf(nameFor(firstCounter)), permissions,
                        [&](const std::string& temporary) {
                            return PlaceUnderFreeName(opener, temporary, nameFor, firstCounter);
                        });
}

bool CopyUnderName(FileOpener& opener, const std::string& from, const std::string& to,
                   std::uint32_t permissions) {
    const PlacedFile placed = CopyAndPlace(opener, from, to, permissions, [&](const std::string& temporary) {
        return opener.renameNew(temporary, to) == RenameOutcome::Done ? PlacedFile{to, 0} : PlacedFile{};
    });
    return !placed.Path.empty();
}

int RemoveStaleTemporaries(FileOpener& opener, const std::string& folder) {
    int removed = 0;
    for (const std::string& name : opener.fileNames(folder)) {
        if (!IsTemporaryName(name)) continue;
        const std::string path = folder + name;
        if (opener.removeIfUnused(path)) ++removed;
    }
    return removed;
}

}  // namespace tabrelo

#include "engine/RepairNames.h"

#include <algorithm>
#include <memory>

#include "engine/Backup.h"
#include "engine/Sidecars.h"
#include "platform/ByteStream.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/Utf8Text.h"

namespace tabrelo {

namespace {

constexpr std::size_t MaxExtensionLength = 50;
constexpr int CounterLimit = 10000;
constexpr int TemporaryAttempts = 1000;

std::string CounterText(int counter) { return counter > 0 ? "_" + std::to_string(counter) : std::string(); }

// What a stamped name adds to the stem at most: the stamp, "_BAD", the largest counter and the
// extension, or that of a memo or code page file copied beside it when longer (".FPT", ".CPG").
std::size_t LongestAddition(const std::string& stamp, const std::string& extension) {
    constexpr std::size_t CompanionExtension = 8;
    return stamp.size() + std::string("_BAD").size() + CounterText(CounterLimit - 1).size() +
           std::max(extension.size(), CompanionExtension);
}

// A temporary file's name: "." + the final name + "." + attempt + TemporarySuffix.
std::size_t TemporaryAddition() {
    return 2 + std::to_string(TemporaryAttempts - 1).size() + std::string(TemporarySuffix).size();
}

}  // namespace

StampedNameSet StampedNames(const std::string& folderWithSeparator, const std::string& fileName,
                            const std::string& stamp, int counter) {
    const std::string name = TrimSpaces(fileName);
    const std::size_t dot = name.find('.');
    const std::string fullStem = name.substr(0, dot);
    const std::string extension =
        dot == std::string::npos ? std::string() : name.substr(dot, MaxExtensionLength);
    const std::string stem = CutAtCharacter(fullStem, MaxFileNameBytes - LongestAddition(stamp, extension));
    const std::string head = folderWithSeparator + stem + stamp;
    const std::string count = CounterText(counter);
    return {head + count + extension, head + "_BAD" + count + extension, stem.size() < fullStem.size()};
}

int FirstFreeCounter(FileOpener& opener, const std::string& folderWithSeparator, const std::string& fileName,
                     const std::string& stamp, const std::vector<std::string>& sidecarPaths) {
    const auto free = [&](const std::string& tableFile) {
        return !opener.exists(tableFile) &&
               std::none_of(sidecarPaths.begin(), sidecarPaths.end(), [&](const std::string& sidecar) {
                   return !sidecar.empty() && opener.exists(SidecarPathBeside(tableFile, sidecar));
               });
    };
    for (int counter = 0; counter < CounterLimit; ++counter) {
        const StampedNameSet names = StampedNames(folderWithSeparator, fileName, stamp, counter);
        if (free(names.Stamped) && free(names.Rejected)) return counter;
    }
    return -1;
}

CreatedFile CreateTemporaryBeside(FileOpener& opener, const std::string& target) {
    // The final name is cut where the whole would pass the name limit; the temporary file is known by
    // its leading "." and its suffix alone.
    const std::string stem = FolderOf(target) + "." +
                             CutAtCharacter(FileNameOf(target), MaxFileNameBytes - TemporaryAddition()) + ".";
    for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        std::string candidate = stem + std::to_string(attempt) + TemporarySuffix;
        if (opener.exists(candidate)) continue;
        std::unique_ptr<ByteStream> stream = opener.open(candidate, OpenMode::CreatePrivate);
        if (stream != nullptr) return {std::move(candidate), std::move(stream)};
        // Taken between the test and the open: try the next name; otherwise the folder refuses.
        if (!opener.exists(candidate)) break;
    }
    return {};
}

}  // namespace tabrelo

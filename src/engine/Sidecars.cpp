/*
 * Finds the files that sit beside a table under its stem and copies one of them beside other table
 * files. SidecarCandidates lists the names to try in order, with no duplicates. FindBesideTable
 * returns the first of them that exists, spelled as its folder lists it. SidecarCopies keeps the
 * source file and each copy it wrote, so that DropCopyOf can remove a copy again when its table
 * file goes.
 */
#include "engine/Sidecars.h"

#include <algorithm>
#include <cctype>

#include "engine/Backup.h"
#include "platform/ByteStream.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

// The extension spelled like the table's: the same case letter by letter where the table's
// extension has one, so T.Dbf looks for T.Fpt first.
std::string InCaseOf(const std::string& extension, const std::string& model) {
    // Starts at index 1 to skip the dot, and only lowers letters: ".FPT" with model ".Dbf" gives
    // ".Fpt". Letters past the model's length, or under an upper-case letter or a non-letter, stay
    // as given.
    std::string out = extension;
    for (std::size_t i = 1; i < out.size() && i < model.size(); ++i) {
        const auto m = static_cast<unsigned char>(model[i]);
        if (std::islower(m)) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    }
    return out;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Where names ignore letter case, the first spelling tried finds the file whatever its case; the
// folder's listing gives the spelling the file really has, which the copies beside the table keep.
std::string AsSpelledInItsFolder(FileOpener& opener, const std::string& path) {
    // The listing is read only where names ignore case; elsewhere the spelling that was found is
    // already the real one.
    if (!NamesIgnoreCase()) return path;
    const std::string folder = FolderOf(path);
    const std::string name = FileNameOf(path);
    for (const std::string& entry : opener.fileNames(folder))
        if (SameIgnoringAsciiCase(entry, name)) return folder + entry;
    // No entry matches: the path is returned as it was tried.
    return path;
}

}  // namespace

std::vector<std::string> SidecarCandidates(const std::string& tablePath,
                                           std::initializer_list<const char*> upperExtensions) {
    const std::string extension = ExtensionOf(tablePath);
    // The stem keeps the table's folder and name, so every candidate lies in the table's folder.
    const std::string stem = tablePath.substr(0, tablePath.size() - extension.size());
    std::vector<std::string> paths;
    for (const char* sidecar : upperExtensions) {
        const std::string upper = sidecar;
        // Three spellings for each extension, in that order. With table ".DBF" the first two are
        // both ".FPT", so only ".FPT" and ".fpt" are added.
        for (const std::string& spelled : {InCaseOf(upper, extension), upper, Lower(upper)}) {
            const std::string path = stem + spelled;
            bool seen = false;
            // A linear scan keeps the first occurrence of a path and its place in the order.
            for (const std::string& p : paths) seen = seen || p == path;
            if (!seen) paths.push_back(path);
        }
    }
    return paths;
}

std::string FindBesideTable(FileOpener& opener, const std::string& tablePath,
                            std::initializer_list<const char*> upperExtensions) {
    for (const std::string& path : SidecarCandidates(tablePath, upperExtensions))
        if (opener.isFile(path)) return AsSpelledInItsFolder(opener, path);
    return {};
}

std::string SidecarPathBeside(const std::string& tablePath, const std::string& sidecarPath) {
    const std::string extension = ExtensionOf(tablePath);
    // Only the extension comes from the sidecar, with its own letter case.
    return tablePath.substr(0, tablePath.size() - extension.size()) + ExtensionOf(sidecarPath);
}

std::string FindCodePagePath(FileOpener& opener, const std::string& tablePath) {
    return FindBesideTable(opener, tablePath, {".CPG"});
}

bool SidecarCopies::CopyBeside(FileOpener& opener, const std::string& tableFile) {
    // A table without such a file has nothing to copy, which counts as success.
    if (source_.empty()) return true;
    const std::string copy = SidecarPathBeside(tableFile, source_);
    // A failed copy is not recorded, so DropCopyOf never removes a file it did not write.
    if (!CopyUnderName(opener, source_, copy, permissions_)) return false;
    copies_.push_back(copy);
    return true;
}

void SidecarCopies::DropCopyOf(FileOpener& opener, const std::string& tableFile) {
    if (source_.empty()) return;
    // Only a copy this object made beside that table file is removed; any other file there is left
    // alone.
    const auto copy = std::find(copies_.begin(), copies_.end(), SidecarPathBeside(tableFile, source_));
    if (copy == copies_.end()) return;
    opener.remove(*copy);
    // The entry goes after the removal, so a later call for the same table file does nothing.
    copies_.erase(copy);
}

}  // namespace tabrelo

#include "platform/FolderWalk.h"

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Utf8Path.h"

namespace tabrelo {

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    bool isFolder = false;
};

struct Frame {
    std::string folder;
    std::vector<Entry> entries;
    std::size_t next = 0;
};

// Folders by their own type (never through a link); files, links to files and dangling links
// as files; everything else (links to folders, pipes, sockets, devices) is left out.
bool ClassifyEntry(const fs::directory_entry& entry, Entry& out) {
    std::error_code ec;
    const fs::file_status own = entry.symlink_status(ec);
    if (ec) return false;
    if (fs::is_directory(own)) {
        out.isFolder = true;
        return true;
    }
    if (fs::is_regular_file(own)) return true;
    if (!fs::is_symlink(own)) return false;
    const fs::file_status target = fs::status(entry.path(), ec);
    if (ec || !fs::exists(target)) return true;  // dangling: the pass reports it as not open
    return fs::is_regular_file(target);
}

// False when the folder cannot be listed at all.
bool ListFolder(const std::string& folder, std::vector<Entry>& out) {
    std::error_code ec;
    fs::directory_iterator it(Utf8Path(folder), ec);
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        Entry entry;
        entry.name = Utf8Of(it->path().filename());
        // A name the system cannot give as UTF-8 could not be opened again by that name.
        if (!entry.name.empty() && ClassifyEntry(*it, entry)) out.push_back(std::move(entry));
        if (ec) break;
    }
    return true;
}

}  // namespace

void WalkFolderTree(const std::string& root, FolderWalkVisitor& visitor) {
    std::error_code ec;
    if (!fs::is_directory(Utf8Path(root), ec) || !visitor.Enters(root)) return;
    std::vector<Frame> stack(1);
    stack.back().folder = root;
    if (!ListFolder(root, stack.back().entries)) {
        visitor.UnreadableFolder(root);
        return;
    }
    visitor.EnterFolder(root);
    bool goOn = true;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (!goOn || top.next >= top.entries.size()) {
            visitor.LeaveFolder(top.folder);
            stack.pop_back();
            continue;
        }
        const Entry entry = top.entries[top.next++];
        if (!entry.isFolder) {
            goOn = visitor.VisitFile(top.folder, entry.name);
            continue;
        }
        Frame sub;
        sub.folder = top.folder + entry.name + PathSeparator();
        if (!visitor.Enters(sub.folder)) continue;
        if (!ListFolder(sub.folder, sub.entries)) {
            visitor.UnreadableFolder(sub.folder);
            continue;
        }
        visitor.EnterFolder(sub.folder);
        stack.push_back(std::move(sub));  // `top` is not used after this point
    }
}

}  // namespace tabrelo

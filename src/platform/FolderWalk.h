#pragma once
// Depth-first walk of a folder tree for the group run. Each folder's entries are visited in the
// order the file system lists them, and a subfolder is walked completely the moment it is met,
// before the next entry of its parent.
//
// Safety rules of the walk:
// - A symbolic link to a folder is never followed (a link loop would otherwise walk forever);
//   a link to a file is visited as a file. Sockets, pipes and devices are passed over: opening a
//   pipe would wait for a writer that never comes.
// - The walk keeps its own stack of folders instead of recursing, so a tree thousands of folders
//   deep cannot exhaust the call stack. Each folder's listing is read in full and closed before
//   the walk goes deeper, so the depth does not hold one open handle per level either; files
//   created while the walk runs (a repaired copy written into the tree) are not picked up.
// - A folder that exists but cannot be listed is reported to the visitor and passed over.
#include <string>

namespace tabrelo {

class FolderWalkVisitor {
public:
    virtual ~FolderWalkVisitor() = default;
    // `folder` ends with the native separator. Called for the root as well.
    virtual void EnterFolder(const std::string& folder) = 0;
    virtual void LeaveFolder(const std::string& folder) = 0;
    // One file of `folder`; returning false ends the whole walk (every enclosing folder too).
    virtual bool VisitFile(const std::string& folder, const std::string& name) = 0;
    virtual void UnreadableFolder(const std::string& folder) = 0;
    // Asked before a folder (the root too) is listed: false passes it over with everything in it,
    // without further calls for it (the visitor tells why, when it wants to).
    virtual bool Enters(const std::string& /*folder*/) { return true; }
};

// `root` ends with the native separator. A root that is not a folder gives no calls at all.
void WalkFolderTree(const std::string& root, FolderWalkVisitor& visitor);

}  // namespace tabrelo

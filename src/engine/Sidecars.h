#pragma once
// Files that belong to a table and sit beside it under its stem: the memo file (.FPT, .DBT), the
// code page file that GIS programs read (.CPG), the shapes of a shapefile (.SHP, .SHX). Their
// extension is looked for spelled like the table's (T.Dbf: T.Cpg first), then in upper and in
// lower case.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tabrelo {

class FileOpener;

// The names a file beside the table may have, one extension after the other (given in upper
// case, with the dot), each spelled like the table's extension, upper case and lower case.
std::vector<std::string> SidecarCandidates(const std::string& tablePath,
                                           std::initializer_list<const char*> upperExtensions);

// The first of those names that is a file, as its folder spells it; empty when there is none.
std::string FindBesideTable(FileOpener& opener, const std::string& tablePath,
                            std::initializer_list<const char*> upperExtensions);

// Where such a file goes beside another table file: that file's stem with the sidecar's own
// extension, spelled as the sidecar spells it (B/T_261212_053734.DBF and D/T.cpg give
// B/T_261212_053734.cpg).
std::string SidecarPathBeside(const std::string& tablePath, const std::string& sidecarPath);

// The code page file beside the table (NAME.CPG); empty when there is none.
std::string FindCodePagePath(FileOpener& opener, const std::string& tablePath);

// Copies of one such file beside the table files a pass writes, each under that file's stem, with
// the permission bits the pass gives its own files (never more readable than the table); complete
// or absent, never over anything.
class SidecarCopies {
public:
    SidecarCopies() = default;
    SidecarCopies(std::string source, std::uint32_t permissions)
        : source_(std::move(source)), permissions_(permissions) {}

    // Empty when the table has no such file.
    const std::string& Source() const { return source_; }
    // False when the copy could not be made (the caller says so); true when it was, or when
    // there is nothing to copy.
    bool CopyBeside(FileOpener& opener, const std::string& tableFile);
    // The copy beside a table file that is taken away again goes with it.
    void DropCopyOf(FileOpener& opener, const std::string& tableFile);
    // In the order written.
    const std::vector<std::string>& Copies() const { return copies_; }

private:
    std::string source_;
    std::uint32_t permissions_ = 0600;
    std::vector<std::string> copies_;
};

}  // namespace tabrelo

#pragma once
// A unique folder under the system temporary folder, removed with everything in it at the end of
// its scope (even when a test made parts of it read-only).
#include <string>

namespace tabrelo {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, without a trailing separator.
    const std::string& path() const { return path_; }
    // path() + the system's separator + name.
    std::string file(const std::string& name) const;
    // Writes `bytes` to file(name) and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // The whole content of a file; empty when it cannot be read.
    static std::string read(const std::string& path);

private:
    std::string path_;
};

}  // namespace tabrelo

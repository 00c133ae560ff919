#pragma once
// A folder of the fuzz target's own: made inside the working folder (never the system temporary
// folder, whose stray files would change what a target does), emptied on request and removed with
// everything in it when the process ends.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tabrelo::fuzz {

class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& prefix) {
        std::string pattern = prefix + "_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ::abort();  // nothing to fuzz without it
        std::error_code ec;
        root_ = std::filesystem::absolute(pattern, ec);
        if (ec) ::abort();
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    // The folder itself, or a path inside it, as text; a folder ends with its separator.
    std::string path() const { return root_.string() + "/"; }
    std::string path(const std::string& name) const { return (root_ / name).string(); }

    std::string makeFolder(const std::string& name) const {
        std::error_code ec;
        std::filesystem::create_directories(root_ / name, ec);
        return path(name) + "/";
    }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Removes everything inside a sub-folder, keeping the sub-folder.
    void empty(const std::string& name) const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root_ / name, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::filesystem::path root_;
};

}  // namespace tabrelo::fuzz

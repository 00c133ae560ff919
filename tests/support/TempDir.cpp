/*
 * The constructor draws random names under the system temporary folder until create_directory
 * makes a new one, and narrows that folder to the owner. The destructor gives the owner back full
 * rights on every real folder inside before removing the tree. Every error there goes into an
 * error_code, so the destructor never throws.
 */
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/FileSystem.h"
#include "platform/Utf8Path.h"

namespace tabrelo {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    // If the temporary folder cannot be found, /tmp is used instead.
    if (ec) base = "/tmp";
    // create_directory fails on an existing name, so a folder made here is this test's alone.
    std::random_device seed;
    std::mt19937_64 generator(seed());
    // The loop stops at the first folder made, because path_ is then non-empty. After 100 failed
    // names it stops anyway, and the constructor throws.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        // The modulo keeps the suffix to at most nine digits, as in tabrelo-test-123456789.
        const fs::path candidate = base / ("tabrelo-test-" + std::to_string(generator() % 1000000000u));
        if (fs::create_directory(candidate, ec) && !ec) {
            // Replacing the permissions with owner_all gives mode 0700.
            fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, ec);
            path_ = Utf8Of(candidate);
        }
    }
    if (path_.empty()) throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Give back write and search rights first, so that a folder a test made read-only can be emptied.
    fs::permissions(Utf8Path(path_), fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(Utf8Path(path_), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Links to folders are skipped, so a folder outside the temporary tree never has its
        // rights changed.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // remove_all follows links, so only the link itself is deleted.
    fs::remove_all(Utf8Path(path_), ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + PathSeparator() + name; }

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    std::string target = file(name);
    std::ofstream out(Utf8Path(target), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked after the write, so a file that failed to open also throws.
    if (!out) throw std::runtime_error("cannot write " + target);
    return target;
}

std::string TempDir::read(const std::string& path) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened supplies no characters, so the returned text is empty.
    content << in.rdbuf();
    return content.str();
}

}  // namespace tabrelo

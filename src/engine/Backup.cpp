#include "engine/Backup.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ByteStream.h"
#include "platform/FileSystem.h"
#include "platform/Utf8Path.h"

namespace tabrelo {

namespace {

constexpr std::size_t CopyBlockSize = 1 << 20;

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

// `created` tells whether `to` is ours: only a file this copy created may be removed again.
bool CopyIntoNew(FileOpener& opener, const std::string& from, const std::string& to, bool& created) {
    std::unique_ptr<ByteStream> in = opener.open(from, OpenMode::ReadShared);
    if (in == nullptr) return false;
    std::unique_ptr<ByteStream> out = opener.open(to, OpenMode::CreateNew);
    created = out != nullptr;
    return created && CopyContent(*in, *out) && out->flush();
}

}  // namespace

bool CopyForBackup(FileOpener& opener, const std::string& from, const std::string& to) {
    bool created = false;
    bool copied = false;
    try {
        copied = CopyIntoNew(opener, from, to, created);
    } catch (const std::exception&) {
        copied = false;
    }
    if (!copied) {
        if (created) RemoveFile(to);
        return false;
    }
    if (const auto when = LastWriteTime(from)) SetLastWriteTime(to, *when);
    return true;
}

bool LandOverTarget(const std::string& temporary, const std::string& target) {
    std::error_code ec;
    const auto permissions = std::filesystem::status(Utf8Path(target), ec).permissions();
    if (!ec)
        std::filesystem::permissions(Utf8Path(temporary), permissions, std::filesystem::perm_options::replace,
                                     ec);
    return RenameReplace(temporary, target);
}

}  // namespace tabrelo

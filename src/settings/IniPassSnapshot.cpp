#include "settings/IniPassSnapshot.h"

#include <unordered_map>

namespace tabrelo {

struct IniPassSnapshot::Documents {
    std::unordered_map<std::string, std::shared_ptr<const IniDocument>> byPath;
};

namespace {

// The copies belong to the thread's outermost scope, not to the thread: a thread_local object with
// a destructor is destroyed at thread exit, and the Windows threads library runs that destructor
// on storage it has already released (a worker of a group run crashed as it ended). A plain pointer
// needs no destruction.
thread_local IniPassSnapshot::Documents* current = nullptr;

}  // namespace

IniPassSnapshot::IniPassSnapshot() {
    if (current != nullptr) return;
    owned_ = std::make_unique<Documents>();
    current = owned_.get();
}

IniPassSnapshot::~IniPassSnapshot() {
    if (owned_ != nullptr) current = nullptr;
}

std::shared_ptr<const IniDocument> SnapshotIniDocument(const std::string& path) {
    if (current == nullptr) return nullptr;
    const auto found = current->byPath.find(path);
    return found == current->byPath.end() ? nullptr : found->second;
}

void KeepInIniSnapshot(const std::string& path, std::shared_ptr<const IniDocument> document) {
    if (current != nullptr && document != nullptr) current->byPath[path] = std::move(document);
}

void DropFromIniSnapshot(const std::string& path) {
    if (current != nullptr) current->byPath.erase(path);
}

}  // namespace tabrelo

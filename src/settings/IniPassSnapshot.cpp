#include "settings/IniPassSnapshot.h"

#include <unordered_map>

namespace tabrelo {

namespace {

struct ThreadSnapshot {
    int depth = 0;
    std::unordered_map<std::string, std::shared_ptr<const IniDocument>> documents;
};

ThreadSnapshot& ThisThread() {
    thread_local ThreadSnapshot snapshot;
    return snapshot;
}

}  // namespace

IniPassSnapshot::IniPassSnapshot() { ++ThisThread().depth; }

IniPassSnapshot::~IniPassSnapshot() {
    ThreadSnapshot& snapshot = ThisThread();
    if (--snapshot.depth == 0) snapshot.documents.clear();
}

std::shared_ptr<const IniDocument> SnapshotIniDocument(const std::string& path) {
    const ThreadSnapshot& snapshot = ThisThread();
    if (snapshot.depth == 0) return nullptr;
    const auto found = snapshot.documents.find(path);
    return found == snapshot.documents.end() ? nullptr : found->second;
}

void KeepInIniSnapshot(const std::string& path, std::shared_ptr<const IniDocument> document) {
    ThreadSnapshot& snapshot = ThisThread();
    if (snapshot.depth > 0 && document != nullptr) snapshot.documents[path] = std::move(document);
}

void DropFromIniSnapshot(const std::string& path) { ThisThread().documents.erase(path); }

}  // namespace tabrelo

// The settings file's read and write operations. A write reads the file afresh (or checks its
// parsed copy), changes one line, and lands the whole text atomically: a temporary file in the same
// folder, flushed, given the original's permissions, then renamed over the original.
#include "settings/IniFile.h"

#include <mutex>
#include <set>

#include "platform/WholeFile.h"
#include "settings/IniPassSnapshot.h"
#include "settings/IniStore.h"

namespace tabrelo {

namespace {

// Writes the whole text beside the target and moves it over the target.
void ReplaceAtomically(const std::string& path, const std::string& target,
                       const std::shared_ptr<const IniDocument>& document) {
    FileStamp written;
    if (!ReplaceWholeFile(target, document->text(), written)) {
        ForgetIniDocument(path);
        throw IniWriteError(path);
    }
    RememberWrittenIniDocument(path, written, document);
}

std::mutex& NamedFilesMutex() {
    static std::mutex mutex;
    return mutex;
}
std::set<std::string>& NamedFiles() {
    static std::set<std::string> named;
    return named;
}

// A link planted where the settings file is looked for could otherwise turn every run's write-back
// into a write to any file of the user's that happens to hold a settings section.
bool LinkMayBeWrittenThrough(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(NamedFilesMutex());
        if (NamedFiles().count(path) != 0) return true;
    }
    return !LinkLeavesItsFolder(path);
}

}  // namespace

IniWriteError::IniWriteError(const std::string& path)
    : std::runtime_error("Cannot write the settings file " + path), path_(path) {}

std::shared_ptr<const IniDocument> CurrentIniDocument(const std::string& path) {
    std::shared_ptr<const IniDocument> document = SnapshotIniDocument(path);
    if (document != nullptr) return document;
    IniLoad load = LoadIniDocument(path);
    if (load.status != IniLoadStatus::Loaded) return nullptr;
    KeepInIniSnapshot(path, load.document);
    return std::move(load.document);
}

std::string IniRead(const std::string& path, const std::string& section, const std::string& key) {
    const std::shared_ptr<const IniDocument> document = CurrentIniDocument(path);
    if (document == nullptr) return {};
    const std::string* value = document->find(section, key);
    return value == nullptr ? std::string() : *value;
}

void IniWriteValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    IniWriteValues(path, {IniEntry{section, key, value}});
}

void IniWriteValues(const std::string& path, const std::vector<IniEntry>& entries) {
    if (path.empty()) throw IniWriteError(path);
    // A stand-in for an unusable settings file takes the values in memory; the file is never touched.
    bool standIn = !entries.empty();
    for (const IniEntry& entry : entries)
        standIn = WriteIniStandIn(path, entry.section, entry.key, entry.value) && standIn;
    if (standIn) return;
    if (!LinkMayBeWrittenThrough(path)) throw IniWriteError(path);
    const std::string target = ReplacementTarget(path);
    const ReplaceableState state = StateForReplacement(target);
    if (state == ReplaceableState::Refused) throw IniWriteError(path);
    const bool exists = state == ReplaceableState::Writable;

    const IniLoad load = LoadIniDocument(target);
    if (load.status == IniLoadStatus::Unreadable || (exists && load.status != IniLoadStatus::Loaded))
        throw IniWriteError(path);
    auto updated = load.document ? load.document : std::make_shared<const IniDocument>("");
    for (const IniEntry& entry : entries)
        updated =
            std::make_shared<const IniDocument>(updated->withValue(entry.section, entry.key, entry.value));
    // The file already holds every value as given (a group run sets its toggles at the start and
    // puts them back at the end, mostly to what they were): rewriting the same bytes would only
    // flush the disk twice and make the file look freshly changed, which costs every later lookup
    // a comparison of its bytes until it is older than the racy window.
    if (exists && load.document != nullptr && updated->text() == load.document->text()) return;
    if (target != path) ForgetIniDocument(target);
    ReplaceAtomically(path, target, updated);
}

void AllowWritesThroughLink(const std::string& path) {
    std::lock_guard<std::mutex> lock(NamedFilesMutex());
    NamedFiles().insert(path);
}

void IniWriteText(const std::string& path, const std::string& text) {
    if (path.empty()) throw IniWriteError(path);
    ReplaceAtomically(path, path, std::make_shared<const IniDocument>(text));
}

}  // namespace tabrelo

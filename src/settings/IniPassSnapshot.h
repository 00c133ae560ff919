#pragma once
// One look at the settings file per table pass. While an IniPassSnapshot lives on a thread, every
// settings lookup of that thread reads the file as it stood at the scope's first lookup of it:
// that first lookup opens and checks the file as any other (so an edit made between two tables is
// seen at the next table), the rest take the same parsed copy without touching the file. A group
// run makes some three hundred lookups per table; without the snapshot each one opens, checks and
// closes the file, which is most of what a small table costs and makes threads that check tables
// side by side queue in the kernel.
//
// A write from the same thread drops the snapshot of the file it wrote (and of the file it wrote
// through), so the thread reads its own writes. Writes of other threads and other programs take
// effect at the thread's next scope. Scopes nest; the outermost one decides.
#include <memory>
#include <string>

#include "settings/IniDocument.h"

namespace tabrelo {

class IniPassSnapshot {
public:
    IniPassSnapshot();
    ~IniPassSnapshot();
    IniPassSnapshot(const IniPassSnapshot&) = delete;
    IniPassSnapshot& operator=(const IniPassSnapshot&) = delete;

    struct Documents;

private:
    // The outermost scope of a thread owns the copies; nested scopes hold none.
    std::unique_ptr<Documents> owned_;
};

// The copy this thread's snapshot holds for `path`; null outside a scope or before the first
// lookup of `path` in it.
std::shared_ptr<const IniDocument> SnapshotIniDocument(const std::string& path);
// Keeps `document` for the rest of this thread's scope (nothing outside a scope).
void KeepInIniSnapshot(const std::string& path, std::shared_ptr<const IniDocument> document);
// Drops this thread's copy of `path`: the next lookup reads the file again.
void DropFromIniSnapshot(const std::string& path);

}  // namespace tabrelo

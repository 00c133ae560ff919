// libFuzzer entry: take this buffer as a settings file. The reader parses it, judges whether it
// holds settings, looks keys up, writes values into it (each must read back, every other key of
// the section must keep its value), and the engine takes its whole settings snapshot from it.
//   scripts/fuzz settings [SECONDS]
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "engine/Engine.h"
#include "platform/MemoryFile.h"
#include "settings/IniDocument.h"
#include "settings/SettingsUsable.h"

namespace {

struct Write {
    const char* section;
    const char* key;
    const char* value;
};

// Names and values a write can take back unchanged: trimmed, unquoted, on one line.
constexpr Write Writes[] = {
    {"SETUP", "ChkDtErr", "Y"},
    {"setup", "NRSHOWRECORD", "12"},
    {"Path", "Log Path", "/logs/a b"},
    {"Table3", "16", "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF"},
    {"A new section", "New key", "v=1;2 [x]"},
};

void Require(bool condition) {
    if (!condition) std::abort();
}

// Every key of `section` in `before` reads the same in `after`, except `written`.
void KeysKept(const tabrelo::IniDocument& before, const tabrelo::IniDocument& after, const Write& write) {
    const tabrelo::CaseInsensitiveEqual same;
    for (const std::string& key : before.keys(write.section)) {
        if (same(key, write.key)) continue;
        const std::string* was = before.find(write.section, key);
        const std::string* is = after.find(write.section, key);
        Require(was != nullptr && is != nullptr && *was == *is);
    }
}

void CheckWrites(const tabrelo::IniDocument& document) {
    for (const Write& write : Writes) {
        const tabrelo::IniDocument after(document.withValue(write.section, write.key, write.value));
        const std::string* read = after.find(write.section, write.key);
        Require(read != nullptr && *read == write.value);
        KeysKept(document, after, write);
    }
}

// The reader re-reads a file written within the last two seconds at every lookup (a coarse clock
// could hide an edit); the snapshot makes some 250 lookups. A modification time in the past, new
// for every input so that no parsed copy of an earlier input is taken for this one, lets it parse
// each input once.
void DateInThePast(const std::string& path) {
    static long long step = 0;
    const timespec when{1'000'000'000 + static_cast<time_t>(++step / 1'000'000'000),
                        static_cast<long>(step % 1'000'000'000)};
    const timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tabrelo::IniDocument document(text);
    Require(document.text() == text);
    static_cast<void>(tabrelo::JudgeSettingsText(document));
    CheckWrites(document);

    // The engine reads its snapshot from a file: one in the target's own folder.
    static const tabrelo::fuzz::FuzzFolder folder("fuzz_settings");
    static const std::string ini = folder.path("Tabrelo.ini");
    static tabrelo::MemoryOpener opener;
    static tabrelo::Engine engine(folder.path(), opener);
    folder.write("Tabrelo.ini", text);
    DateInThePast(ini);
    engine.LoadSettings(ini);
    return 0;
}

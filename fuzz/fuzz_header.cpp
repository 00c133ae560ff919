// libFuzzer entry: open this buffer as a table file and run the structure check over it.
//   scripts/fuzz fuzz_header [SECONDS]
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "engine/Engine.h"
#include "platform/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The table's name must exist on disk; its bytes come from memory. The engine's program folder
    // is the private folder too, so no settings file from elsewhere is ever read.
    static const tabrelo::fuzz::FuzzFolder folder("fuzz_header");
    static const std::string path = [] {
        folder.write("TABLE.DBF", "");
        return folder.path("TABLE.DBF");
    }();
    static tabrelo::MemoryOpener opener;
    static tabrelo::Engine engine(folder.path(), opener);
    opener.bytes.assign(reinterpret_cast<const char*>(data), size);
    engine.OpenDbf(path);
    engine.CheckHeader(tabrelo::OpStructure);
    engine.CloseDbf();
    return 0;
}

// libFuzzer entry: open this buffer as a table file and run the structure check over it.
//   scripts/fuzz fuzz_header [SECONDS]
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "engine/TCmpDbfG.h"
#include "platform/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_header_XXXXXX.DBF";
        const int fd = mkstemps(name, 4);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    static tabrelo::MemoryOpener opener;
    static tabrelo::TCmpDbfG engine("/tmp/", opener);
    opener.bytes.assign(reinterpret_cast<const char*>(data), size);
    engine.OpenDbf(path);
    engine.CheckHeader(tabrelo::OpStructure);
    engine.CloseDbf();
    return 0;
}

#pragma once
// The keys of one section of a settings file, in file order, each once; empty when the file cannot
// be read. Tests and benchmarks walk the installed texts with it; the program itself never needs it.
#include <string>
#include <vector>

#include "settings/IniDocument.h"
#include "settings/IniStore.h"

namespace tabrelo {

inline std::vector<std::string> IniSectionKeys(const std::string& path, const std::string& section) {
    const IniLoad load = LoadIniDocument(path);
    if (load.status != IniLoadStatus::Loaded) return {};
    return load.document->keys(section);
}

}  // namespace tabrelo

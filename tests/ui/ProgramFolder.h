#pragma once
// A program folder of its own for a window under test: the installed settings and colour files
// copied into a temporary folder, with the backup and log folders pointed at it, so a test never
// writes beside the build's files.
#include <stdexcept>
#include <string>

#include "commands/SettingsAccess.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace tabrelo {

class ProgramFolder {
public:
    ProgramFolder() {
        for (const char* name : {"Tabrelo.ini", "Pars.txt"})
            if (!CopyFile(std::string(TABRELO_BIN_DIR) + "/" + name, dir_.file(name), true))
                throw std::runtime_error(std::string("cannot copy ") + name);
        set("Path", "OldDBF Path", dir_.path());
        set("Path", "Log Path", dir_.path());
    }

    std::string exeDir() const { return dir_.path() + "/"; }
    std::string iniPath() const { return dir_.file("Tabrelo.ini"); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    std::string get(const std::string& section, const std::string& key) const {
        return GetValoareIni(iniPath(), section, key);
    }
    void set(const std::string& section, const std::string& key, const std::string& value) const {
        PutValoareIni(iniPath(), section, key, value);
    }
    // A sample table of the build copied in; its path.
    std::string copySample(const std::string& name) const {
        if (!CopyFile(std::string(TABRELO_BIN_DIR) + "/samples/" + name, dir_.file(name), true))
            throw std::runtime_error("cannot copy the sample " + name);
        return dir_.file(name);
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        return dir_.write(name, bytes);
    }
    void makeCurrent(const std::string& path) const { set("Fisierul Curent", "PotecaDBF", path); }

private:
    TempDir dir_;
};

}  // namespace tabrelo

#pragma once
// Builds the text of a settings file for a test:
//
//   std::string path = IniBuilder()
//                          .section("SETUP").key("ChkDtErr", "Y").key("ErInDate", "3")
//                          .section("Path").key("Log Path", dir.path())
//                          .writeTo(dir.file("Tabrelo.ini"));
//
// Lines are written exactly as given (raw() for anything malformed), ended by LF or, after
// crlf(), by CR LF.
#include <string>

namespace tabrelo {

class IniBuilder {
public:
    IniBuilder& section(const std::string& name) { return raw("[" + name + "]"); }
    IniBuilder& key(const std::string& name, const std::string& value) { return raw(name + "=" + value); }
    IniBuilder& raw(const std::string& line) {
        text_ += line + eol_;
        return *this;
    }
    IniBuilder& crlf() {
        eol_ = "\r\n";
        return *this;
    }

    const std::string& text() const { return text_; }
    // Writes the file (replacing it) and returns its path; throws when the file cannot be written.
    std::string writeTo(const std::string& path) const;

private:
    std::string text_;
    std::string eol_ = "\n";
};

}  // namespace tabrelo

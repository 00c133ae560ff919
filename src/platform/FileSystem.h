#pragma once
// File-system helpers on std::filesystem; every function reports failure by its result, never by
// an exception.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tabrelo {

// The native separator ("/" here, "\\" on Windows).
char PathSeparator();
// Every character that ends a folder name in a path ("/"; on Windows "\\" and "/").
const char* PathSeparators();
// The line end of the system's own text files ("\n" here, "\r\n" on Windows).
const char* TextLineEnd();
// Whether the system's file names ignore letter case ("T.FPT" then opens the file "T.fpt").
bool NamesIgnoreCase();
bool FileExists(const std::string& path);  // a regular file (or a link to one)
bool FolderExists(const std::string& path);
std::string FolderOf(const std::string& path);  // with its trailing separator; empty when none
std::string FileNameOf(const std::string& path);
std::string ExtensionOf(const std::string& path);  // with its dot; empty when none
std::string ExeFolder();                           // folder of the running program, trailing separator
// A path as typed or stored without the one pair of double quotes around the whole of it. A quote
// inside is part of a name where the file system allows that (not on Windows, where every quote
// is dropped).
std::string UnquotedPath(std::string path);
// Copies; with overwrite false an existing target is a failure. The copy is flushed before return.
bool CopyFile(const std::string& from, const std::string& to, bool overwrite);
// Last-written time as nanoseconds since the epoch of the file clock.
std::optional<std::int64_t> LastWriteTime(const std::string& path);
bool SetLastWriteTime(const std::string& path, std::int64_t time);
// std::fopen for a UTF-8 file name; null (errno set) on failure.
std::FILE* OpenFileStream(const std::string& path, const char* mode);

}  // namespace tabrelo

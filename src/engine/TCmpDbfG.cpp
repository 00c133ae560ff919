/*
 * Gives the engine's constructor, which keeps the program folder and the file opener. Every other
 * member here does nothing or returns false, zero or an empty value.
 */
#include "engine/TCmpDbfG.h"

namespace tabrelo {

// TODO(frame): replace these stubs.
TCmpDbfG::TCmpDbfG(std::string exeFolder, FileOpener& opener) : exeFolder_(std::move(exeFolder)), opener_(opener) {}
TCmpDbfG::~TCmpDbfG() = default;
void TCmpDbfG::ClearFileState() {}
void TCmpDbfG::LoadSettings(const std::string&) {}
// Returns false for any path, so IsFileOpen stays false.
bool TCmpDbfG::OpenDbf(const std::string&) { return false; }
void TCmpDbfG::CloseDbf() {}
void TCmpDbfG::FillCharFields(ChoiceList&) {}
bool TCmpDbfG::IniFlag(const std::string&) const { return false; }
int TCmpDbfG::IniInt(const std::string&) const { return 0; }
Date TCmpDbfG::IniDate(const std::string&) const { return {}; }
void TCmpDbfG::IniWrite(const std::string&, const std::string&, const std::string&) const {}
std::uint8_t TCmpDbfG::HexPairToByte(const std::string&) { return 0; }
CodeTable TCmpDbfG::LoadCodeTable(const std::string&) const { return {}; }
std::string TCmpDbfG::IntToBytes4(std::int32_t) { return {}; }
}  // namespace tabrelo

#include "engine/TCmpDbfG.h"

namespace tabrelo {

// TODO(frame): replace these stubs.
std::string TCmpDbfG::IniText(const std::string&, const std::string&) const { return {}; }
std::string TCmpDbfG::SubstParam(const std::string& t, const std::string&, int) { return t; }
std::string TCmpDbfG::ReplFirst(const std::string& t, const std::string&, const std::string&) { return t; }
std::string TCmpDbfG::OtherMsg(const std::string&, const std::string&, const std::string&) const { return {}; }
std::string TCmpDbfG::OtherMsgInt(const std::string&, const std::string&, long long) const { return {}; }
std::string TCmpDbfG::OtherMsg2(const std::string&, const std::string&, const std::string&, const std::string&) const { return {}; }
std::string TCmpDbfG::ParamMsg(const std::string&, const std::string&, const std::string&, const std::string&) const { return {}; }
std::string TCmpDbfG::ParamMsg3(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&) const { return {}; }
std::string TCmpDbfG::HdrLabel(const std::string&) const { return {}; }
std::string TCmpDbfG::CodeText(int, const std::string&) const { return {}; }
bool TCmpDbfG::CodeKnown(int, const std::string&) const { return false; }
std::string TCmpDbfG::YesNoMark(bool) const { return {}; }
std::string TCmpDbfG::YesNoText(bool f) { return f ? "Y" : "N"; }
std::string TCmpDbfG::FmtDate(const Date&) const { return {}; }
std::string TCmpDbfG::TwoDigits(long long) { return {}; }
std::string TCmpDbfG::HexDump(const std::string&) { return {}; }
std::string TCmpDbfG::DirSlash(const std::string& f) { return f; }
std::string TCmpDbfG::TitleLine(const std::string&, const std::string&) const { return {}; }
void TCmpDbfG::ShowParams() {}
void TCmpDbfG::SaveLog(char) {}
void TCmpDbfG::AddLine(const std::string&) {}
}  // namespace tabrelo

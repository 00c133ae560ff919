/*
 * Copies folders, the current file and option flags from the settings file into the window state;
 * a flag is on only when its SETUP value is exactly "Y".
 */
#include "commands/WindowState.h"

#include "commands/SettingsAccess.h"

namespace tabrelo {

namespace {

bool FlagOf(const WindowState& state, const char* key) {
    return GetValoareIni(state.IniPath, "SETUP", key) == "Y";
}

}  // namespace

// Every field listed here is overwritten; a key missing from the file gives an empty text or
// false, not the value held before.
void LoadWindowState(WindowState& state) {
    state.CurDbfPath = GetValoareIni(state.IniPath, "Fisierul Curent", "PotecaDBF");
    state.BackupDir = GetValoareIni(state.IniPath, "Path", "OldDBF Path");
    state.LogFilesDir = GetValoareIni(state.IniPath, "Path", "Log Path");
    state.GroupDir = GetValoareIni(state.IniPath, "Path", "PthGrpDbfFi");
    state.MaskDbf = GetValoareIni(state.IniPath, "SETUP", "Mask_DBF");
    state.repairInPlace = FlagOf(state, "IndCreCopy");
    state.InToCrLogD = FlagOf(state, "IndToCrLogD");
    state.InToCrLogR = FlagOf(state, "IndToCrLogR");
    state.recodeCharacters = FlagOf(state, "Recoding");

    GroupToggles& g = state.Group;
    g.indGRepair = FlagOf(state, "indGRepair");
    // A dependent toggle reads as off while its master is off; for example, indExRep "Y" with
    // indGRepair "N" gives false.
    g.indExRep = g.indGRepair && FlagOf(state, "indExRep");
    g.indGOnlyEr = FlagOf(state, "indGOnlyEr");
    g.indGErExS = g.indGOnlyEr && FlagOf(state, "indGErExS");
    g.indGErExSN = g.indGOnlyEr && FlagOf(state, "indGErExSN");
    g.indGLogLst = FlagOf(state, "indGLogLst");
    g.indGLogRep = FlagOf(state, "indGLogRep");
    g.indGLogChk = FlagOf(state, "indGLogChk");
}

}  // namespace tabrelo

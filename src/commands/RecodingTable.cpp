#include "commands/RecodingTable.h"

#include <unistd.h>

#include <cctype>
#include <utility>

#include "commands/SettingsAccess.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

constexpr int ByteValues = 256;

std::string CharacterOf(int code) {
    return code <= 31 ? std::string(" ") : std::string(1, static_cast<char>(code));
}

// The value of a text of hexadecimal digits; 0 for an empty or invalid text.
int HexValue(const std::string& digits) {
    int value = 0;
    for (char c : digits) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isxdigit(u)) return 0;
        value = value * 16 + (std::isdigit(u) ? u - '0' : std::toupper(u) - 'A' + 10);
    }
    return value;
}

// The four fields at their own widths: a wider code field would shift every later code of the
// joined Table3 text, a narrower one would cut the codes.
bool HasRecodingFields(const DbfDataSet& table) {
    const std::pair<const char*, std::size_t> fields[] = {
        {"S1", 1}, {"OLD_VAL", 2}, {"S2", 1}, {"NEW_VAL", 2}};
    for (const auto& [name, width] : fields)
        if (table.FieldWidth(name) != width) return false;
    return true;
}

bool FillRow(DbfDataSet& table, int n, const std::string& newValue) {
    const std::string old = HexByte(n);
    table.SetFieldByName("OLD_VAL", old);
    table.SetFieldByName("S1", CharacterOf(n));
    table.SetFieldByName("NEW_VAL", TstFrm_Hex(newValue, old));
    table.SetFieldByName("S2", CharacterOf(HexValue(table.FieldByName("NEW_VAL"))));
    return table.Post();
}

// Rewrites the first 256 rows from their position and appends identity rows up to 256; false when
// a row could not be stored.
bool CompleteRows(DbfDataSet& table) {
    int n = 0;
    for (bool has = table.First(); has && n < ByteValues; has = table.Next(), ++n) {
        table.Edit();
        if (!FillRow(table, n, table.FieldByName("NEW_VAL"))) return false;
    }
    for (; n < ByteValues; ++n) {
        table.Append();
        if (!FillRow(table, n, HexByte(n))) return false;
    }
    return true;
}

bool HasAllRowsStored(DbfDataSet& table) {
    if (!HasRecodingFields(table)) return false;
    table.BeforePost = RecodingBeforePost;
    return CompleteRows(table) && table.Flush();
}

RecodingTableStatus CompleteExisting(DbfDataSet& table) {
    if (!HasAllRowsStored(table)) {
        table.Close();  // half prepared or not ours: nobody may take Table3 from it
        return RecodingTableStatus::Unusable;
    }
    table.First();
    return RecodingTableStatus::Ready;
}

// A file that opens for reading: what fails to open as a table is then no table, not a file the
// user keeps from us.
bool ReadableFile(FileOpener& opener, const std::string& path) {
    return opener.open(path, OpenMode::ReadShared) != nullptr;
}

// A name beside `path` that this process alone uses (a leftover of an earlier process of the same
// number is passed by).
std::string TemporaryNameBeside(const std::string& path, int attempt) {
    return FolderOf(path) + "." + FileNameOf(path) + "." + std::to_string(::getpid()) + "." +
           std::to_string(attempt) + ".tmp";
}

// The table built complete under a temporary name, then renamed over `path` and opened there.
bool BuildInPlaceOf(DbfDataSet& table, const std::string& path) {
    const std::vector<DbfFieldSpec> fields = {
        {"S1", 'C', 1}, {"OLD_VAL", 'C', 2}, {"S2", 'C', 1}, {"NEW_VAL", 'C', 2}};
    std::string temporary;
    for (int attempt = 0; attempt < 10 && temporary.empty(); ++attempt)
        if (!table.Opener().exists(TemporaryNameBeside(path, attempt)))
            temporary = TemporaryNameBeside(path, attempt);
    if (temporary.empty()) return false;
    if (!DbfDataSet::Create(temporary, fields, table.Opener())) {
        table.Opener().remove(temporary);  // a start cut short by a full disk
        return false;
    }
    const bool built = table.Open(temporary) && HasAllRowsStored(table);
    table.Close();
    if (!built || !table.Opener().rename(temporary, path)) {
        table.Opener().remove(temporary);
        return false;
    }
    if (!table.Open(path)) return false;
    table.BeforePost = RecodingBeforePost;
    table.First();
    return true;
}

}  // namespace

std::string TstFrm_Hex(const std::string& text, const std::string& fallback) {
    const auto first = text.find_first_not_of(' ');
    std::string value = first == std::string::npos
                            ? std::string()
                            : text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (value.size() < 2) value.insert(0, 2 - value.size(), '0');
    for (char& c : value) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!std::isxdigit(static_cast<unsigned char>(c))) return fallback;
    }
    return value;
}

void RecodingBeforePost(DbfDataSet& table) {
    const std::string code = TstFrm_Hex(table.FieldByName("NEW_VAL"), table.FieldByName("OLD_VAL"));
    table.SetFieldByName("NEW_VAL", code);
    // A NEW_VAL that is still no hexadecimal number (a damaged OLD_VAL as its fallback) shows a blank.
    table.SetFieldByName("S2", CharacterOf(HexValue(table.FieldByName("NEW_VAL"))));
}

RecodingTableStatus PrepareRecodingTable(DbfDataSet& table, const std::string& path) {
    const bool existed = table.Opener().isFile(path);
    if (existed && table.Open(path)) return CompleteExisting(table);
    if (existed && !ReadableFile(table.Opener(), path)) return RecodingTableStatus::Unusable;
    if (!BuildInPlaceOf(table, path)) return RecodingTableStatus::Unusable;
    return existed ? RecodingTableStatus::Remade : RecodingTableStatus::Created;
}

std::string RecodingTableStatusLine(RecodingTableStatus status, const std::string& path) {
    switch (status) {
        case RecodingTableStatus::Remade:
            return "The recoding table " + path +
                   " could not be read; it was made anew with 256 identity rows.";
        case RecodingTableStatus::Unusable:
            return "The recoding table " + path + " cannot be used; the repair keeps Table3 as stored.";
        case RecodingTableStatus::Ready:
        case RecodingTableStatus::Created:
            break;
    }
    return {};
}

std::string JoinNewValues(DbfDataSet& table) {
    std::string joined;
    int n = 0;
    for (bool has = table.First(); has && n < ByteValues; has = table.Next(), ++n)
        joined += table.FieldByName("NEW_VAL");
    table.First();
    return joined;
}

void WriteTable3(const std::string& iniPath, const std::string& joined) {
    for (int k = 1; k <= 16; ++k) {
        const std::size_t from = static_cast<std::size_t>(32 * (k - 1));
        PutValoareIni(iniPath, "Table3", std::to_string(k),
                      from < joined.size() ? joined.substr(from, 32) : "");
    }
}

}  // namespace tabrelo

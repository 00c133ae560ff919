/*
 * Constant tables tie each options-page control to its settings key and to the rule that keeps its
 * value valid, and read-only span accessors hand them out. The options page walks each table at
 * start-up to load stored values, and looks a row up by control name when a control changes. Its
 * widget maps are read with at(), so every control name in the box, choice, date and folder tables
 * must match a widget the page built, or at() throws. KindOf folds the eight box rules into three
 * kinds.
 */
#include "ui/OptionsBindings.h"

namespace tabrelo {

namespace {

using enum BoxRule;

// Each row holds a control name, a SETUP key and a rule. Most keys equal the control name, but
// MaxErCod, ErrToAllow and ErrToShow store under other keys, so always take keys from here. Find
// returns the first row with a name, so a repeated control would never be reached.
constexpr BoxBinding Boxes[] = {
    {"MaxErCod", "NrMaxAcEr", Raw},
    {"FrmDatIncl", "FrmDatIncl", EmptyDate},
    {"ErrToAllow", "NrToAllowErr", NumberWithDefault},
    {"ErrToShow", "NrToShowErr", NumberWithDefault},
    {"NrLogRecSkip", "NrLogRecSkip", RecordsToSkip},
    {"NrLogRecLoad", "NrLogRecLoad", RecordsToLoad},
    {"Mask_DBF", "Mask_DBF", Mask},
    {"UserCodePage", "UserCodePage", NumberWithDefault},
    {"ErInDate", "ErInDate", ErrorCode},
    {"ErCdDtNull", "ErCdDtNull", ErrorCode},
    {"DtIsLess", "DtIsLess", ErrorCode},
    {"DtIsMore", "DtIsMore", ErrorCode},
    {"ErInNum", "ErInNum", ErrorCode},
    {"ErInDecP", "ErInDecP", ErrorCode},
    {"ErInNum2", "ErInNum2", ErrorCode},
    {"ErInChar", "ErInChar", ErrorCode},
    {"ErInChar2", "ErInChar2", ErrorCode},
    {"ErInLgc", "ErInLgc", ErrorCode},
    {"ErInFirstB", "ErInFirstB", ErrorCodeOrZero},
    {"ErInMemo", "ErInMemo", ErrorCode},
    {"ErInMemoFile", "ErInMemoFile", ErrorCode},
};

// A choice stores the 0-based position of its entry, so reordering or inserting entries in these
// lists changes what existing settings files mean.
constexpr const char* LogicFormats[] = {"T or  F", "Y or  N", "None"};
constexpr const char* LogicValues[] = {"T", "F", "?", "Space"};
constexpr const char* RecordCounts[] = {"Quantity in header       ", "Real Quantity in File    ",
                                        "Real Quantity in File+1"};

// CmbBoxNT has no fixed entries. The page fills it from keys 1 to 25 of [Ctrl DBF Fi CB], skipping
// blank ones, before any stored position is checked against the box's count.
constexpr ChoiceBinding Choices[] = {
    {"ChkLogicFld", "TransfLogFld", LogicFormats},
    {"DefLogicFld", "DefLogicFld", LogicValues},
    {"ChkCQntRec", "ChkCQntRec", RecordCounts},
    {"CmbBoxNT", "CmbBoxNT", {}},
};

// The fallback is parsed with the same dd.MM.yyyy pattern as the stored date and is used when the
// stored text is not a date, so it must be written in that form.
constexpr DateBinding Dates[] = {
    {"RzDateLess", "DateLess", "01.01.1900"},
    {"RzDateMore", "DateMore", "31.12.2099"},
};

// Each row carries a pointer to the WindowState member that keeps the folder. The page shows the
// path from it and sets it only after the Path key has been written.
const FolderBinding Folders[] = {
    {"DirCopyFi", "OldDBF Path", "Directory for backup files", &WindowState::BackupDir},
    {"DirLogFi", "Log Path", "Directory for Log files", &WindowState::LogFilesDir},
};

// onCaption marks hints that the control's caption shows as well. Rows are matched by control
// name. Some controls named here, such as ExclBit1 or ShowInCodePg, appear in none of the other
// tables.
constexpr HintBinding Hints[] = {
    {"FrmDatIncl", "Null or Empty ('')   - 8 character 0x20\n    or\nDate in format YYYYMMDD      ", true},
    {"NrLogRecLoad",
     "All or Empty ('')   - All records\n     or\nNumber              - to load records\n   (Check or "
     "Repair)",
     true},
    {"ExclBit1", "Creation of \nstandard \nheader", true},
    {"ChkLogicFld",
     "For example it is possible to use \nif it is necessary to translate from \na format \"Y\" / \"N\" in a "
     "format \"T\" / \"F\" \nor vice versa ",
     true},
    {"DefLogicFld", "Initialisation of value of a \nlogic field in case of a error", true},
    {"ShowInCodePg",
     "Show the values of a table in its own code page\n(named by its language driver byte), and write\nlog "
     "files in UTF-8; otherwise every byte is shown\nas its Latin-1 character, as before",
     true},
    {"UserCodePage",
     "Code page for every table (866, 1251, 852 ...),\nfor tables whose byte is wrong;\n0 - the "
     "table's own",
     false},
    {"CorLnHdr",
     "Check to tell the program that the real length\nof record in DBF file is correct in header, "
     "\notherwise "
     "the program presumes that the sum \nof lengths of fields  is correct. (This is important \nwhen the "
     "lengths in header and sum of fields' \nlengths differ)",
     true},
    {"CrNewFld",
     "To create an additional field\n(in a repaired file) if the real \nlength of record is more than \nsum "
     "of "
     "lengths of fields",
     true},
    {"IndDelinSp",
     "In case of a error, set first \nbyte of record in \"not Delete\", \notherwise set first byte of "
     "\nrecord "
     "in \"Delete\" ",
     true},
    {"ChkCQntRec",
     "Quantity of records in a result file, \nIn case of discrepancy of quantity \nin heading and in a file "
     "(really) ",
     true},
    {"SetLastUpd",
     "Select to install the current date \nin the header of DBF file, otherwise \nit will leave the source "
     "file "
     "date ",
     false},
    {"SetLastUpdW",
     "Select to install current date into \nthe Last Written Time (only) and \ndo NOT set the date of "
     "creation "
     "or \nthe date of last access.\nAll Win 32 files from Windows 95 \nstore these. Otherwise it will leave "
     "\nthe source file date (Last Written Time).",
     false},
    {"CmbBoxNT",
     "Establishes a new type of DBF file \nif the right checkbox is selected  \nIn the mode \"Check DBF "
     "files "
     "group\" \nreplacement is made, only in case \nof an error in type of initial DBF file ",
     true},
    {"ExclBit4",
     "Establishes new type DBF of a file \nif is it selected.\nIn a mode \"Check DBF files group\" "
     "\nreplacement "
     "is made, only in case \nof an error in type of initial DBF a file.",
     false},
    {"InToCrLogS", "Check of structure DBF", true},
    {"InToCrLogD", "Log of Check of data \nof records DBF", true},
    {"InToCrLogR", "Log of Repair DBF Data ", true},
    {"InToCrLogV", "Show of Record", true},
    {"ChkDcErr",
     "Checked is position of a decimal point if corresponds \nto a format of digital fields with alignment "
     "to "
     "the right.\nRepair if it is established, \"Formatting and alignment \nof digital fields to the "
     "right\" ",
     true},
    {"KeepEmptyVal",
     "A blank number, a number of \"*\" and a date of zeros\n(\"00000000\") are how other programs write\na "
     "missing value, and how they read it back.\nThey are still reported with their error codes,\nbut the "
     "repair writes them as blanks instead of\n0 or 01.01.0001",
     true},
    {"ChkNmErr2", "Repair if it is established, \"Formatting and alignment of digital fields to the right\" ",
     true},
    {"ChkFrstEr", "Error in an attribute of removal of record ", true},
    {"ChkMemoEr",
     "A memo, general or picture field must be empty \nor point to a block inside the memo file \n(NAME.FPT "
     "or "
     "NAME.DBT beside the table). \nRepair writes the empty pointer. ",
     true},
    {"ChkMemoFile",
     "With the memo pointer check: the memo file's own\nstructure (block types, lengths, end marks, "
     "blocks\nshared or "
     "overlapping). Repair writes a rebuilt\nmemo file when it is faulty",
     true},
};

}  // namespace

// Each span views a static table, so it stays valid for the whole run.
std::span<const BoxBinding> OptionBoxes() { return Boxes; }
std::span<const ChoiceBinding> OptionChoices() { return Choices; }
std::span<const DateBinding> OptionDates() { return Dates; }
std::span<const FolderBinding> OptionFolders() { return Folders; }
std::span<const HintBinding> OptionHints() { return Hints; }

// Maps a rule to the broad kind of its box. The page uses the Code kind when it chooses what a box
// shows for its stored value.
BoxKind KindOf(BoxRule rule) {
    switch (rule) {
        case ErrorCode:
        case ErrorCodeOrZero:
            return BoxKind::Code;
        case Raw:
        case NumberWithDefault:
        case RecordsToSkip:
            return BoxKind::Number;
        case RecordsToLoad:
        case EmptyDate:
        case Mask:
            return BoxKind::Text;
    }
    // Reached only for a value outside the enumeration, since every enumerator returns inside the
    // switch.
    return BoxKind::Text;
}

}  // namespace tabrelo

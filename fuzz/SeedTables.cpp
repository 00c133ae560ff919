// Writes the seed tables of the table fuzz targets into a folder: sound and damaged tables made by
// the test builder, one shape or defect each, so that a run starts from every layout the checks
// know rather than from what mutation happens to find.
//   tabrelo_fuzz_seeds FOLDER
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/DbfBuilder.h"

namespace {

using tabrelo::DbfBuilder;

// A sound table with one field each of the types C, D, N, F and L, two live records and one
// deleted record; the damaged seeds further down start from it and change a single count, length
// or trailer, so each differs from this table by one defect.
DbfBuilder AllTypes() {
    return DbfBuilder()
        .field("NAME", 'C', 12)
        .field("BORN", 'D', 8)
        .field("AMOUNT", 'N', 9, 2)
        .field("RATE", 'F', 6, 3)
        .field("ACTIVE", 'L', 1)
        .record({"Smith", "19800131", "1234.50", "1.250", "T"})
        .record({"Jones", "20011224", "-7.00", "0.000", "F"})
        .deletedRecord({"Old", "19991231", "0.10", "9.999", "?"});
}

// The record is given raw: a space as its flag, then the bytes 01 00 00 00 for ID, eight zero
// bytes each for PRICE and STAMP, and ten characters of NOTE, 1 + 4 + 8 + 8 + 10 = 31 bytes in
// all.
DbfBuilder Vfp() {
    return DbfBuilder()
        .version(0x30)
        .field("ID", 'I', 4)
        .field("PRICE", 'Y', 8)
        .field("STAMP", 'T', 8)
        .field("NOTE", 'C', 10)
        .rawRecord(std::string(" \x01\x00\x00\x00", 5) + std::string(8, '\0') + std::string(8, '\0') +
                   "vfp row   ");
}

// The memo field's ten characters hold 1, right-aligned; only the table is written, with no memo
// file beside it.
DbfBuilder WithMemo() {
    return DbfBuilder()
        .version(0x83)
        .field("TITLE", 'C', 8)
        .field("TEXT", 'M', 10)
        .record({"a", "         1"});
}

// A character field 300 wide, more than 255, beside a narrow numeric field, both holding values
// shorter than their widths.
DbfBuilder Wide() {
    return DbfBuilder().field("LONGTEXT", 'C', 300).field("N", 'N', 3).record({"x", "1"}).record({"y", "22"});
}

// Pairs of file name and bytes; the names become the files written, so a repeated name would
// truncate and replace the earlier seed.
std::vector<std::pair<std::string, std::string>> SeedTables() {
    return {
        {"all_types.dbf", AllTypes().build()},
        {"bad_dates.dbf", DbfBuilder()
                              .field("D", 'D', 8)
                              .record({"20240230"})
                              .record({"ABCDEFGH"})
                              .record({"        "})
                              .record({"00000000"})
                              .build()},
        {"bad_numbers.dbf", DbfBuilder()
                                .field("N", 'N', 6, 2)
                                .field("M", 'N', 4)
                                .record({"12,50", "1 2"})
                                .record({"--1.0", "9999"})
                                .record({"1.2.3", "-"})
                                .build()},
        {"bad_logicals.dbf",
         DbfBuilder().field("L", 'L', 1).record({"X"}).record({"y"}).record({" "}).build()},
        {"control_bytes.dbf",
         DbfBuilder().field("C", 'C', 6).record({std::string("a\x01\x1a\0b", 5)}).build()},
        {"deletion_flags.dbf",
         DbfBuilder().field("C", 'C', 2).recordWithFlag('#', {"a"}).recordWithFlag('\0', {"b"}).build()},
        {"wrong_count.dbf", AllTypes().recordCount(9).build()},
        {"wrong_header_length.dbf", AllTypes().headerLength(97).build()},
        {"wrong_record_length.dbf", AllTypes().recordLength(20).build()},
        {"no_terminator.dbf", AllTypes().noTerminator().build()},
        {"no_end_of_file.dbf", AllTypes().noEndOfFile().build()},
        {"trailing_bytes.dbf", AllTypes().trailingBytes("garbage after the end").build()},
        {"truncated.dbf", AllTypes().truncateTo(150).build()},
        {"bad_field_names.dbf",
         DbfBuilder().rawField("a b\xff", 'C', 4, 0).rawField("", 'N', 3, 0).record({"ab", "1"}).build()},
        {"unknown_type.dbf", DbfBuilder().rawField("Q", 'Q', 4, 0).record({"abcd"}).build()},
        {"vfp.dbf", Vfp().build()},
        {"vfp_no_backlink.dbf", Vfp().backlink(false).build()},
        {"memo.dbf", WithMemo().build()},
        {"wide_char.dbf", Wide().build()},
        {"empty_table.dbf", DbfBuilder().field("C", 'C', 5).build()},
        {"no_fields.dbf", DbfBuilder().build()},
        {"header_padding.dbf", AllTypes().headerPadding(40).build()},
        {"language_driver.dbf", AllTypes().languageDriver(0xC9).flags(0x01).build()},
    };
}

}  // namespace

// Returns 2 on a wrong argument count or on any failure while writing, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // create_directories throws on failure, and that exception is caught below and reported, as is
    // the runtime_error from a failed write.
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder);
        for (const auto& [name, bytes] : SeedTables()) {
            // Truncating lets a rerun into the same folder replace older seeds, and binary mode
            // keeps bytes such as control characters and 0x1a exactly as built.
            std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // A stream that failed to open is already in a failed state, so this one check covers
            // both a file that could not be opened and a write that failed.
            if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}

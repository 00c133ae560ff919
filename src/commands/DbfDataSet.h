#pragma once
// A small record-at-a-time access to a little dBASE table (the recoding table TR_TAB.DBF):
// open shared, first/next, edit/append/post, fields by name and a hook that runs before each
// record is stored. Plain byte I/O of its own; it does not check or repair anything.
//
// Layout read (little-endian):
//   offset  size  meaning
//   0       1     version byte
//   1       3     date of last update (YY MM DD)
//   4       4     record count
//   8       2     header length
//   10      2     record length (deletion flag included)
//   32      32×n  field descriptors: name (11 bytes, NUL-padded), type (1), -, length (byte 16)
//   ...     1     0x0D ends the descriptors
//   header length: records, each one flag byte and the fields in order; 0x1A after the last one
// Every length is checked against the file size before use: a damaged table refuses to open.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ByteStream.h"

namespace tabrelo {

struct DbfFieldSpec {
    std::string name;
    char type = 'C';
    int length = 1;
};

class DbfDataSet {
public:
    explicit DbfDataSet(FileOpener& opener = DefaultFileOpener());

    // A new empty table with these fields; never replaces an existing file.
    static bool Create(const std::string& path, const std::vector<DbfFieldSpec>& fields,
                       FileOpener& opener = DefaultFileOpener());

    // Opened for reading and writing, others may use the file as well. False when the file is
    // missing, unreadable or not a table this class can read.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return stream_ != nullptr; }
    // Everything written so far onto the device; false when that fails or nothing is open.
    bool Flush();
    FileOpener& Opener() const { return opener_; }

    std::int64_t RecordCount() const { return recordCount_; }
    // 0-based number of the current record; RecordCount() when there is none (past the end).
    std::int64_t RecNo() const { return recNo_; }
    bool Eof() const { return recNo_ >= recordCount_ && !appending_; }
    bool First();
    bool Next();

    void Edit();
    void Append();  // a blank record that becomes the last one at Post
    bool Post();    // runs BeforePost, then writes the record at once; false on a write failure

    bool HasField(const std::string& name) const;
    // Width of the field in bytes; 0 for an unknown field.
    std::size_t FieldWidth(const std::string& name) const;
    // The current record's value of the field, exactly as wide as the field; empty when unknown.
    std::string FieldByName(const std::string& name) const;
    // Padded with blanks or cut to the field's width; false for an unknown field.
    bool SetFieldByName(const std::string& name, const std::string& value);

    std::function<void(DbfDataSet&)> BeforePost;

private:
    struct Field {
        std::string name;
        std::size_t offset = 0;  // in the record, after the flag byte
        std::size_t length = 0;
    };
    const Field* FindField(const std::string& name) const;
    bool ReadHeader();
    bool LoadCurrent();

    FileOpener& opener_;
    std::unique_ptr<ByteStream> stream_;
    std::vector<Field> fields_;
    std::int64_t headerLength_ = 0;
    std::int64_t recordLength_ = 0;
    std::int64_t recordCount_ = 0;
    std::int64_t recNo_ = 0;
    bool appending_ = false;
    std::string record_;
};

}  // namespace tabrelo

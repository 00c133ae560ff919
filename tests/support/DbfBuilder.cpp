/*
 * Assembles the bytes of a table file from setter calls that only record values; nothing is laid
 * out until build(). build() joins the 32-byte header, the 32-byte field descriptors, the optional
 * terminator, backlink area and padding, the records, the end-of-file byte and the trailing bytes,
 * then applies patches and truncation to the finished string. Header fields left unset are derived
 * from what was added: the count from records_ and the lengths from the descriptors. Record values
 * are padded by the fields present when record() is called, so fields must be added before
 * records.
 */
#include "support/DbfBuilder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tabrelo {

namespace {

// Sizes of the fixed header, of each field descriptor, and of the zero-filled area that
// hasBacklink() selects after the terminator.
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kBacklinkSize = 263;

// Low byte first: 0x1234 at offset 8 puts 0x34 at 8 and 0x12 at 9; the caller must have sized out
// to hold offset + 1.
void putLe16(std::string& out, std::size_t offset, std::uint16_t value) {
    out[offset] = static_cast<char>(value & 0xFF);
    out[offset + 1] = static_cast<char>(value >> 8);
}

void putLe32(std::string& out, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool isRightAligned(char type) { return type == 'N' || type == 'F'; }

// A value at least as long as the field is cut to its first length bytes whatever the alignment; a
// shorter one gets spaces on the left when right-aligned and on the right otherwise, so "12.5" in
// 8 becomes "    12.5".
std::string fitToLength(std::string_view value, unsigned length, bool rightAligned) {
    if (value.size() >= length) return std::string(value.substr(0, length));
    const std::string fill(length - value.size(), ' ');
    return rightAligned ? fill + std::string(value) : std::string(value) + fill;
}

}  // namespace

DbfBuilder& DbfBuilder::version(std::uint8_t value) {
    version_ = value;
    return *this;
}

DbfBuilder& DbfBuilder::date(std::uint8_t yy, std::uint8_t mm, std::uint8_t dd) {
    yy_ = yy;
    mm_ = mm;
    dd_ = dd;
    return *this;
}

DbfBuilder& DbfBuilder::recordCount(std::uint32_t value) {
    recordCount_ = value;
    return *this;
}

DbfBuilder& DbfBuilder::headerLength(std::uint16_t value) {
    headerLength_ = value;
    return *this;
}

DbfBuilder& DbfBuilder::recordLength(std::uint16_t value) {
    recordLength_ = value;
    return *this;
}

DbfBuilder& DbfBuilder::flags(std::uint8_t value) {
    flags_ = value;
    return *this;
}

DbfBuilder& DbfBuilder::languageDriver(std::uint8_t value) {
    languageDriver_ = value;
    return *this;
}

// Checked at once because headerBytes() writes each patch into the 32-byte header by plain index;
// patches apply in call order, so a later one at the same offset wins.
DbfBuilder& DbfBuilder::headerByte(std::size_t offset, std::uint8_t value) {
    if (offset >= kHeaderSize)
        throw std::out_of_range("DbfBuilder::headerByte: offset beyond 32-byte header");
    headerBytePatches_.emplace_back(offset, value);
    return *this;
}

// For a 'C' field over 255 the decimals argument is dropped and the length's high byte takes
// offset 17, so 300 gives 0x2C and 0x01; any other type keeps only the low byte, so 300 as 'N'
// stores 44.
DbfBuilder& DbfBuilder::field(std::string_view name, char type, unsigned length, unsigned decimals) {
    std::uint8_t low = static_cast<std::uint8_t>(length & 0xFF);
    std::uint8_t high = static_cast<std::uint8_t>(decimals & 0xFF);
    if (type == 'C' && length > 0xFF) high = static_cast<std::uint8_t>((length >> 8) & 0xFF);
    return rawField(name, static_cast<std::uint8_t>(type), low, high);
}

// Name bytes beyond 11 are cut and a shorter name leaves the rest zero; besides the name only
// offsets 11, 16 and 17 are set.
DbfBuilder& DbfBuilder::rawField(std::string_view nameBytes, std::uint8_t typeByte, std::uint8_t lengthByte,
                                 std::uint8_t decimalsByte) {
    std::string descriptor(kDescriptorSize, '\0');
    descriptor.replace(0, std::min<std::size_t>(nameBytes.size(), 11), nameBytes.substr(0, 11));
    descriptor[11] = static_cast<char>(typeByte);
    descriptor[16] = static_cast<char>(lengthByte);
    descriptor[17] = static_cast<char>(decimalsByte);
    descriptors_.push_back(std::move(descriptor));
    return *this;
}

DbfBuilder& DbfBuilder::descriptorBytes(std::string_view bytes) {
    std::string descriptor(bytes.substr(0, kDescriptorSize));
    descriptor.resize(kDescriptorSize, '\0');
    descriptors_.push_back(std::move(descriptor));
    return *this;
}

DbfBuilder& DbfBuilder::terminator(std::uint8_t value) {
    terminator_ = value;
    return *this;
}

DbfBuilder& DbfBuilder::noTerminator() {
    terminator_.reset();
    return *this;
}

DbfBuilder& DbfBuilder::backlink(bool present) {
    backlink_ = present;
    return *this;
}

DbfBuilder& DbfBuilder::headerPadding(std::size_t extraBytes, char fill) {
    headerPadding_.assign(extraBytes, fill);
    return *this;
}

DbfBuilder& DbfBuilder::record(std::initializer_list<std::string_view> values) {
    return recordWithFlag(' ', values);
}

DbfBuilder& DbfBuilder::record(const std::vector<std::string>& values) {
    std::vector<std::string_view> views(values.begin(), values.end());
    records_.push_back(makeRecord(' ', views));
    return *this;
}

DbfBuilder& DbfBuilder::deletedRecord(std::initializer_list<std::string_view> values) {
    return recordWithFlag('*', values);
}

DbfBuilder& DbfBuilder::recordWithFlag(char deletionFlag, std::initializer_list<std::string_view> values) {
    records_.push_back(makeRecord(deletionFlag, std::vector<std::string_view>(values)));
    return *this;
}

// Stored as given, so its length may differ from computedRecordLength() and from the header's
// record length.
DbfBuilder& DbfBuilder::rawRecord(std::string_view bytes) {
    records_.emplace_back(bytes);
    return *this;
}

DbfBuilder& DbfBuilder::endOfFile(std::uint8_t value) {
    endOfFile_ = value;
    return *this;
}

DbfBuilder& DbfBuilder::noEndOfFile() {
    endOfFile_.reset();
    return *this;
}

DbfBuilder& DbfBuilder::trailingBytes(std::string_view bytes) {
    trailing_ += bytes;
    return *this;
}

DbfBuilder& DbfBuilder::patch(std::size_t offset, std::string_view bytes) {
    patches_.push_back({offset, std::string(bytes)});
    return *this;
}

DbfBuilder& DbfBuilder::truncateTo(std::size_t size) {
    truncateTo_ = size;
    return *this;
}

// Reads the length back from the stored descriptor, so it also covers rawField() and
// descriptorBytes(): a 'C' field joins offsets 16 and 17 (0x2C, 0x01 gives 300), other types use
// offset 16 alone; a bad index throws std::out_of_range from at().
unsigned DbfBuilder::fieldLength(std::size_t index) const {
    const std::string& d = descriptors_.at(index);
    const auto low = static_cast<unsigned char>(d[16]);
    const auto high = static_cast<unsigned char>(d[17]);
    return d[11] == 'C' ? low + 256u * high : low;
}

// Starts at 1 for the deletion flag byte, so fields of 10 and 8 give 19; a sum over 65535 wraps in
// the 16-bit cast.
std::uint16_t DbfBuilder::computedRecordLength() const {
    unsigned total = 1;
    for (std::size_t i = 0; i < descriptors_.size(); ++i) total += fieldLength(i);
    return static_cast<std::uint16_t>(total);
}

// An explicit backlink() choice wins; otherwise the area exists only for version bytes 0x30, 0x31
// and 0x32.
bool DbfBuilder::hasBacklink() const {
    if (backlink_) return *backlink_;
    return version_ == 0x30 || version_ == 0x31 || version_ == 0x32;
}

// Follows build()'s layout: two fields with a terminator and no backlink give 32 + 64 + 1 = 97,
// and the backlink makes it 360; headerByte() and patch() changes are not counted.
std::uint16_t DbfBuilder::computedHeaderLength() const {
    std::size_t total = kHeaderSize + kDescriptorSize * descriptors_.size() + (terminator_ ? 1 : 0);
    if (hasBacklink()) total += kBacklinkSize;
    total += headerPadding_.size();
    return static_cast<std::uint16_t>(total);
}

// Missing trailing values are empty views and so become all spaces; each field's alignment comes
// from its descriptor's type byte at offset 11.
std::string DbfBuilder::makeRecord(char deletionFlag, const std::vector<std::string_view>& values) const {
    if (values.size() > descriptors_.size())
        throw std::invalid_argument("DbfBuilder: more record values than fields");
    std::string out(1, deletionFlag);
    for (std::size_t i = 0; i < descriptors_.size(); ++i) {
        const std::string_view value = i < values.size() ? values[i] : std::string_view();
        out += fitToLength(value, fieldLength(i), isRightAligned(descriptors_[i][11]));
    }
    return out;
}

// Unset count and lengths fall back to the computed values; headerByte patches go last so they
// override even those, and bytes 12 to 27 and 30 to 31 stay zero otherwise.
std::string DbfBuilder::headerBytes() const {
    std::string header(kHeaderSize, '\0');
    header[0] = static_cast<char>(version_);
    header[1] = static_cast<char>(yy_);
    header[2] = static_cast<char>(mm_);
    header[3] = static_cast<char>(dd_);
    putLe32(header, 4, recordCount_.value_or(static_cast<std::uint32_t>(records_.size())));
    putLe16(header, 8, headerLength_.value_or(computedHeaderLength()));
    putLe16(header, 10, recordLength_.value_or(computedRecordLength()));
    header[28] = static_cast<char>(flags_);
    header[29] = static_cast<char>(languageDriver_);
    for (const auto& [offset, value] : headerBytePatches_) header[offset] = static_cast<char>(value);
    return header;
}

// Patches run after every part is joined, in call order, zero-extending the string when one
// reaches past its end; truncation comes after them and can cut patched bytes, while a size not
// below the built length changes nothing.
std::string DbfBuilder::build() const {
    std::string out = headerBytes();
    for (const std::string& descriptor : descriptors_) out += descriptor;
    if (terminator_) out += static_cast<char>(*terminator_);
    if (hasBacklink()) out.append(kBacklinkSize, '\0');
    out += headerPadding_;
    for (const std::string& rec : records_) out += rec;
    if (endOfFile_) out += static_cast<char>(*endOfFile_);
    out += trailing_;
    for (const Patch& p : patches_) {
        if (out.size() < p.offset + p.bytes.size()) out.resize(p.offset + p.bytes.size(), '\0');
        out.replace(p.offset, p.bytes.size(), p.bytes);
    }
    if (truncateTo_ && *truncateTo_ < out.size()) out.resize(*truncateTo_);
    return out;
}

// Builds first, so a builder error throws before the file is touched; failure to open or to write
// each becomes std::runtime_error.
void DbfBuilder::writeTo(const std::filesystem::path& path) const {
    const std::string data = build();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("DbfBuilder: cannot create " + path.string());
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!file) throw std::runtime_error("DbfBuilder: cannot write " + path.string());
}

}  // namespace tabrelo

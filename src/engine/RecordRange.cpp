#include "engine/RecordRange.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace tabrelo {

namespace {

std::string TrimmedUpper(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    std::string out = text.substr(first, last - first + 1);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A whole number of digits only; anything else (a sign, letters, a number too long to mean
// anything) is not a load count. Values beyond any possible record count are held at a ceiling.
bool ParseLoadCount(const std::string& text, std::int64_t& value) {
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return true;
}

int StepFor(std::int64_t first, std::int64_t last) {
    if (last - first > 10000) return 100;
    if (last - first > 1000) return 10;
    return 1;
}

}  // namespace

RecordSpan ComputeRecordRange(std::int32_t headerCount, std::int32_t recordsInFile, int skip,
                              const std::string& loadSetting, int chkCQntRec) {
    const std::int64_t header = std::max<std::int32_t>(headerCount, 0);
    const std::int64_t bySize = std::max<std::int32_t>(recordsInFile, 0);
    std::int64_t first = 1;
    std::int64_t last = header;
    if (skip > 0) first = std::min<std::int64_t>(header, skip) + 1;

    RecordSpan range;
    range.LoadText = TrimmedUpper(loadSetting);
    std::int64_t count = 0;
    // The Options page stores a number, "All" or nothing; any other text is read as "All".
    if (!range.LoadText.empty() && range.LoadText.front() != 'A' && ParseLoadCount(range.LoadText, count)) {
        last = count + first - 1;
    } else {
        range.LoadText = "All";
    }
    last = std::min(last, header);
    range.ProgressTotal = std::max<std::int64_t>(last - first + 1, 0);
    range.RecsNotDone = header + first - last - 1;
    last = std::min(last, bySize);
    if (range.LoadText == "All") {
        if (chkCQntRec == 0) last = std::min(header, bySize);
        if (chkCQntRec == 1 || chkCQntRec == 2) last = bySize;
    }
    range.First = static_cast<std::int32_t>(std::min<std::int64_t>(first, INT32_MAX));
    range.Last = static_cast<std::int32_t>(std::min<std::int64_t>(last, INT32_MAX));
    range.ProgressStep = StepFor(first, last);
    return range;
}

}  // namespace tabrelo

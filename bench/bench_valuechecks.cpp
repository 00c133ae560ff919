// Field value checks on clean values, the way a record loop calls them: gates first, and the
// type's check only where the gates send the value. Prints checks per second (median of 7 runs)
// and heap allocations per check, which must stay at 0 for a clean value.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FieldChecks.h"
#include "engine/MemoFile.h"
#include "engine/MessageCatalogue.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using tabrelo::CheckResult;
using tabrelo::FieldEntry;

// The field checks over settings, a field table and a value of their own, as a pass would run them.
struct Checks {
    tabrelo::PassSettings settings;
    tabrelo::PassTexts texts;
    tabrelo::ValueText values;
    std::vector<FieldEntry> fields;
    tabrelo::HeaderState header;
    std::unique_ptr<tabrelo::MemoFile> memo;
    std::string iniFileName = "./Conf.ini";
    tabrelo::UserDateFormat dateFormat;
    tabrelo::MessageCatalogue catalogue{iniFileName, settings, dateFormat};
    std::string operation = tabrelo::OpDataCheck;
    bool showingErrors = true;
    std::string value;
    tabrelo::FieldChecks checks{
        {settings, texts, values, fields, header, memo, catalogue, operation, showingErrors, value}};
};

constexpr long long ChecksPerRun = 2'000'000;
constexpr int Runs = 7;

void SwitchEverythingOn(tabrelo::PassSettings& s) {
    s.checkDateErrors = s.checkEmptyDates = s.checkDatesBelowLimit = s.checkDatesAboveLimit = true;
    s.checkNumberErrors = s.checkEmptyNumbers = s.checkDecimalPlaces = true;
    s.checkNulCharacters = s.checkControlCharacters = s.checkLogicals = true;
    s.dateErrorCode = s.emptyDateCode = s.dateBelowLimitCode = s.dateAboveLimitCode = s.numberErrorCode =
        s.emptyNumberCode = 3;
    s.nulCharacterCode = s.controlCharacterCode = s.logicalErrorCode = 3;
    s.lowerDateLimit = {1900, 1, 1};
    s.upperDateLimit = {2100, 12, 31};
}

struct Figures {
    double checksPerSecond;
    double allocationsPerCheck;
};

// One pass-like step per iteration: gates, then the check when the gates ask for it.
Figures Measure(Checks& c, char type, int length, int decimals, const std::string& value) {
    FieldEntry field;
    field.Name = "FIELD";
    field.Type = type;
    field.Length = length;
    field.Decimals = decimals;
    field.Position = 2;
    c.fields = {field};
    c.value = value;
    std::array<double, Runs> rates{};
    long long allocated = 0;
    long long sink = 0;
    for (double& rate : rates) {
        const long long before = allocations.load();
        const auto start = std::chrono::steady_clock::now();
        for (long long n = 0; n < ChecksPerRun; ++n) {
            int numberClass = 0;
            if (c.checks.FieldCheckDue(1, numberClass)) {
                const CheckResult r = c.checks.CheckField(1, numberClass, false);
                sink += r.Code + static_cast<long long>(r.NewValue.size());
            }
            sink += numberClass;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        allocated += allocations.load() - before;
        rate = static_cast<double>(ChecksPerRun) / took.count();
    }
    if (sink == 42) std::puts("");  // keeps the loop from being optimised away
    std::sort(rates.begin(), rates.end());
    return {rates[Runs / 2], static_cast<double>(allocated) / static_cast<double>(ChecksPerRun * Runs)};
}

}  // namespace

int main() {
    Checks checks;
    SwitchEverythingOn(checks.settings);
    struct Case {
        const char* label;
        char type;
        int length, decimals;
        std::string value;
    } cases[] = {
        {"C(40) clean text", 'C', 40, 0, "Clean character value, nothing to see   "},
        {"D(8)  valid date in range", 'D', 8, 0, "20240229"},
        {"L(1)  T", 'L', 1, 0, "T"},
        {"N(12,2) right-aligned", 'N', 12, 2, "     1234.56"},
        {"N(20,4) right-aligned", 'N', 20, 4, "   -123456789.1234"},
    };
    std::printf("%-28s %16s %14s\n", "value", "checks/s", "allocs/check");
    for (const Case& c : cases) {
        const Figures f = Measure(checks, c.type, c.length, c.decimals, c.value);
        std::printf("%-28s %16.0f %14.3f\n", c.label, f.checksPerSecond, f.allocationsPerCheck);
    }
    return 0;
}

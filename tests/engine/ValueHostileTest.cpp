// Every check on arbitrary bytes, lengths and decimal counts (more decimals than bytes included):
// no crash, no out-of-bounds read (the sanitizers watch), no line-breaking byte in a report line,
// and numeric replacements that keep the field's width.
#include <set>

#include "ValueFixture.h"
#include "engine/NumberValues.h"

namespace tabrelo::value_test {
namespace {

class Random {
public:
    unsigned Next() { return state_ = state_ * 1664525u + 1013904223u, state_ >> 8; }
    bool Coin() { return Next() % 2 == 0; }
    // Bytes a numeric or date value is made of, now and then anything at all.
    char Byte() {
        static constexpr char Usual[] = "0123456789  .-";
        return Next() % 5 == 0 ? static_cast<char>(Next() % 256) : Usual[Next() % (sizeof Usual - 1)];
    }

private:
    unsigned state_ = 2024;
};

bool BreaksLine(const std::string& line) {
    return line.find_first_of(std::string("\0\t\n\v\f\r", 6)) != std::string::npos;
}

TEST_F(ValueCheckTest, ArbitraryBytesNeverBreakACheck) {
    Random random;
    engine.TipOperS = OpShowRecord;
    engine.S.ErInDate = engine.S.ErCdDtNull = engine.S.DtIsLess = engine.S.DtIsMore = 3;
    engine.S.ErInNum = engine.S.ErInNum2 = engine.S.ErInChar = engine.S.ErInChar2 = engine.S.ErInLgc = 4;
    engine.S.DateLess = {1950, 1, 1};
    engine.S.DateMore = {2050, 12, 31};
    engine.S.Table1 = engine.S.Table2 = {};
    const std::set<int> shapes = {NumValid,        NumBlank,           NumLeftAligned,
                                  NumTrailNoPoint, NumTrailPointNoDec, NumPointMisplaced,
                                  NumNoPoint,      NumManyPoints,      NumPointNoDec};
    for (int n = 0; n < 4000; ++n) {
        const char type = "CDLN"[random.Next() % 4];
        const int length = static_cast<int>(random.Next() % 24);
        const int decimals = type == 'N' ? static_cast<int>(random.Next() % 30) : 0;
        std::string value;
        for (int k = 0; k < length; ++k) value += random.Byte();
        if (random.Next() % 8 == 0 && !value.empty()) value.pop_back();  // a short last field
        SetField(type, length, decimals);
        for (bool* flag :
             {&engine.S.ChkDtErr, &engine.S.ChkDtNull, &engine.S.ChkDtLess, &engine.S.ChkDtMore,
              &engine.S.ChkNmErr, &engine.S.ChkDcErr, &engine.S.ChkNmErr2, &engine.S.InfFmtNum,
              &engine.S.ChkChrEr, &engine.S.ChkChrEr2, &engine.S.ChkLgcEr, &engine.S.AfSuplMsg}) {
            *flag = random.Coin();
        }
        SCOPED_TRACE(std::string(1, type) + ::testing::PrintToString(value) +
                     " D=" + std::to_string(decimals));
        SetValue(value);
        const int numberClass = type == 'N' ? ClassifyNumber(value, decimals) : 0;
        if (type == 'N') {
            EXPECT_TRUE(shapes.count(numberClass) == 1 ||
                        (numberClass >= 1 && numberClass <= static_cast<int>(value.size()) + 1));
            EXPECT_EQ(FormatNumber(value, decimals, numberClass).Value.size(), value.size());
            EXPECT_EQ(CleanNumber(value, decimals, true).size(), value.size());
        }
        int due = 0;
        engine.FieldCheckDue(1, due);
        const TCheckResult r = engine.CheckField(1, numberClass == 0 ? 1 : numberClass, random.Coin());
        EXPECT_FALSE(BreaksLine(r.ReportLine)) << ::testing::PrintToString(r.ReportLine);
        if (type == 'N' && numberClass != NumValid && numberClass != NumManyPoints && numberClass <= 0) {
            EXPECT_EQ(r.NewValue.size(), value.size());
        }
    }
}

}  // namespace
}  // namespace tabrelo::value_test

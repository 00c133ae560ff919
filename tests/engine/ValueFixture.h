#pragma once
// Field checks over one field and short, recognisable message texts, for the field value checks;
// no engine: the fixture owns what the checks read. The texts name their key ("{33 ...}"), so a
// test sees which message a check chose.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FieldChecks.h"
#include "engine/MemoFile.h"
#include "engine/MessageCatalogue.h"
#include "engine/TCmpDbfG.h"

namespace tabrelo::value_test {

class ValueCheckTest : public ::testing::Test {
protected:
    TSettingsSnapshot settings;
    TCachedTexts texts;
    ValueText values;
    std::vector<TFldEntry> fields;
    THdrState header;
    std::unique_ptr<MemoFile> memo;
    std::string iniFileName = "/nonexistent-tabrelo-folder/Conf.ini";
    UserDateFormat userFormat;
    MessageCatalogue catalogue{iniFileName, settings, userFormat};
    std::string operation;
    bool showingErrors = true;
    std::string value;  // the value every check judges
    FieldChecks checks{
        {settings, texts, values, fields, header, memo, catalogue, operation, showingErrors, value}};

    ValueCheckTest() {
        TCachedTexts& t = texts;
        t.O40 = "F|";
        t.O39Colour1 = 'R';
        t.O39Colour2 = 'M';
        t.O39 = "V:<#1#>|";
        for (const auto& [text, key] : {std::pair{&t.O31, "31"},
                                        {&t.O32, "32"},
                                        {&t.O33, "33"},
                                        {&t.O34, "34"},
                                        {&t.O35, "35"},
                                        {&t.O36, "36"},
                                        {&t.O37, "37"},
                                        {&t.O38, "38"},
                                        {&t.O83, "83"},
                                        {&t.O84, "84"}}) {
            *text = std::string("{") + key + " c=<#1#> n=<#2#> h=<#3#>}";
        }
        t.NN4 = "{N4 <#1#>}";
        t.NN2 = "{N2}";
        t.NN1 = "{N1 <#1#>}";
        t.N1 = "{x1}";
        t.N24 = "{x24}";
        t.N26 = "{x26}";
        t.N33 = "{x33}";
        t.N44 = "{x44}";
        t.N55 = "{x55}";
        t.N66 = "{x66}";
        t.O6 = "{deleted}";
        t.O7 = "{rec <#1#>}";
        for (int b = 0; b < 256; ++b) {
            settings.Table1[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
            settings.Table2[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
        }
        SetField('D', 8, 0);
    }

    void SetField(char type, int length, int decimals, const std::string& name = "FLD") {
        TFldEntry field;
        field.Name = name;
        field.ShownName = name;
        field.Type = type;
        field.Length = length;
        field.Decimals = decimals;
        field.Position = 2;
        fields = {field};
    }

    // Runs the check of field 1's type on `text`.
    TCheckResult Check(const std::string& text, bool hex = false, int numberClass = 0) {
        value = text;
        switch (fields.at(0).Type) {
            case 'D':
                return checks.CheckDateField(1, hex);
            case 'C':
                return checks.CheckCharField(1, hex);
            case 'L':
                return checks.CheckLogicField(1, hex);
            default:
                return checks.CheckNumberField(1, numberClass, hex);
        }
    }
};

// The key of the message a line carries ("33" for "{33 ...}"), empty when it has none.
inline std::string MessageKey(const std::string& line) {
    const std::size_t open = line.find('{');
    if (open == std::string::npos) return {};
    return line.substr(open + 1, line.find_first_of(" }", open) - open - 1);
}

}  // namespace tabrelo::value_test

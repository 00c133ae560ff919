/*
 * Gives each value test one field and owns every object the field checks read, so a test changes
 * `settings`, `texts`, `operation` or the field and then calls Check. Check stores the text in
 * `value` and runs the check for the field's type letter, always on field 1. The keyed templates
 * carry their key and their three placeholders, so MessageKey and a plain search show which
 * message a check chose and what it filled in, e.g. "{38 c=0 n=20240229 h=3230323430323239}".
 */
#pragma once
// Field checks over one field and short, recognisable message texts, for the field value checks;
// no engine: the fixture owns what the checks read. The texts name their key ("{33 ...}"), so a
// test sees which message a check chose.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FieldChecks.h"
#include "engine/MemoFile.h"
#include "engine/MessageCatalogue.h"

namespace tabrelo::value_test {

class ValueCheckTest : public ::testing::Test {
protected:
    PassSettings settings;
    PassTexts texts;
    ValueText values;
    std::vector<FieldEntry> fields;
    HeaderState header;
    std::unique_ptr<MemoFile> memo;
    std::string iniFileName = "/nonexistent-tabrelo-folder/Conf.ini";
    UserDateFormat userFormat;
    // Members are built in declaration order, so the catalogue must stay below the file name,
    // settings and format it is given.
    MessageCatalogue catalogue{iniFileName, settings, userFormat};
    std::string operation;
    bool showingErrors = true;
    std::string value;  // the value every check judges
    // Declared after every member it receives, for the same reason; moved higher, it would be
    // given members not yet constructed.
    FieldChecks checks{
        {settings, texts, values, fields, header, memo, catalogue, operation, showingErrors, value}};

    ValueCheckTest() {
        PassTexts& t = texts;
        t.fieldHead = "F|";
        t.shownValueColour1 = 'R';
        t.shownValueColour2 = 'M';
        t.shownValue = "V:<#1#>|";
        // Each keyed text becomes "{key c=<#1#> n=<#2#> h=<#3#>}"; the tests read c= as the code,
        // n= as the new value and h= as the hex text.
        for (const auto& [text, key] : {std::pair{&t.emptyDateLeftBlank, "31"},
                                        {&t.emptyDateFilled, "32"},
                                        {&t.faultyValue, "33"},
                                        {&t.dateTooEarly, "34"},
                                        {&t.dateTooEarlyNoHex, "35"},
                                        {&t.dateTooLate, "36"},
                                        {&t.dateTooLateNoHex, "37"},
                                        {&t.hexValue, "38"},
                                        {&t.replacedValue, "83"},
                                        {&t.decimalsDoNotFit, "84"}}) {
            *text = std::string("{") + key + " c=<#1#> n=<#2#> h=<#3#>}";
        }
        t.numberFormatted = "{N4 <#1#>}";
        t.numberLeftAsIs = "{N2}";
        t.numberBadCharacter = "{N1 <#1#>}";
        t.numberBlank = "{x1}";
        t.numberLeftNoPoint = "{x24}";
        t.numberLeftPointNoDecimals = "{x26}";
        t.numberPointMisplaced = "{x33}";
        t.numberNoPoint = "{x44}";
        t.numberManyPoints = "{x55}";
        t.numberPointNoDecimals = "{x66}";
        t.deletedMark = "{deleted}";
        t.recordHead = "{rec <#1#>}";
        // Identity recoding: each byte maps to itself, so no byte changes on its way into a report
        // line unless a test edits a table.
        for (int b = 0; b < 256; ++b) {
            settings.recodingTable1[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
            settings.recodingTable2[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
        }
        SetField('D', 8, 0);
    }

    void SetField(char type, int length, int decimals, const std::string& name = "FLD") {
        FieldEntry field;
        field.Name = name;
        field.ShownName = name;
        field.Type = type;
        field.Length = length;
        field.Decimals = decimals;
        field.Position = 2;
        // Replaces the whole list, so field number 1 always names this entry, which is what Check
        // passes.
        fields = {field};
    }

    // Runs the check of field 1's type on `text`.
    CheckResult Check(const std::string& text, bool hex = false, int numberClass = 0) {
        value = text;
        // Any type letter other than D, C and L, 'N' included, goes to the number check, the only
        // one that takes numberClass.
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
    // Takes the text from just after the first '{' up to the next blank or '}': "{33 c=3 ...}"
    // gives "33" and "{deleted}" gives "deleted". With neither after the brace, the length wraps
    // and the rest of the line is returned.
    return line.substr(open + 1, line.find_first_of(" }", open) - open - 1);
}

}  // namespace tabrelo::value_test

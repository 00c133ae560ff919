// The record display (operation "17"): one record listed field by field with the verdict of the
// field checks, most of them switched on for the listing whatever the settings say.
#include <string>

#include "engine/Engine.h"
#include "engine/MessageCatalogue.h"
#include "engine/NumberValues.h"
#include "engine/ValueHelpers.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

// Switches the listing's checks on and gives every one its setting back when the listing ends,
// however it ends.
class ListingChecksOn {
public:
    explicit ListingChecksOn(PassSettings& s) : s_(s), saved_(s) {
        for (bool PassSettings::*flag : Flags) s_.*flag = true;
    }
    ~ListingChecksOn() {
        for (bool PassSettings::*flag : Flags) s_.*flag = saved_.*flag;
    }
    ListingChecksOn(const ListingChecksOn&) = delete;
    ListingChecksOn& operator=(const ListingChecksOn&) = delete;

private:
    // ChkDtLess and ChkDtMore keep their settings: a range is the user's choice, not a fault kind.
    static constexpr bool PassSettings::*Flags[] = {
        &PassSettings::checkEmptyDates,        &PassSettings::checkDateErrors,
        &PassSettings::checkNumberErrors,      &PassSettings::checkDecimalPlaces,
        &PassSettings::checkEmptyNumbers,      &PassSettings::checkNulCharacters,
        &PassSettings::checkControlCharacters, &PassSettings::checkLogicals,
        &PassSettings::checkDeletionFlags,
    };
    PassSettings& s_;
    PassSettings saved_;
};

// The field column of a report line (number, name, type, size), for the types no check describes.
std::string FieldColumn(const FieldEntry& field, int i, const std::string& format, const ValueText& values) {
    std::string size = std::to_string(field.Length);
    if (field.Type == 'N' && field.Decimals > 0) size += "." + std::to_string(field.Decimals);
    return FillPlaceholders(format,
                            {{"<#1#>", PadLeft(std::to_string(i), 3)},
                             {"<#2#>", values(PadRight(TranslateBytes(field.Name, DisplayTable()), 11))},
                             {"<#3#>", std::string(1, field.Type)},
                             {"<#4#>", PadLeft(size, 5)}});
}

}  // namespace

// Its steps are defined `inline`: as a friend of the engine the class lives outside the anonymous
// namespace, and without the hint the compiler stops folding these once-called steps into the
// record loop (measured: 5 % more instructions a data check).
class RecordListing {
public:
    explicit RecordListing(Engine& engine)
        : e_(engine), s_(engine.S), reader_(engine.reader_), checks_(engine.checks_) {}
    void Run(std::int32_t r);

private:
    std::string RecordLine(std::int32_t shown, const std::string& note) const;
    std::string FieldLine(int i);
    std::string NumberLine(int i);
    std::string UncheckedLine(int i) const;
    std::string MemoLine(int i);
    std::string Judged(const CheckResult& result);

    Engine& e_;
    PassSettings& s_;
    RecordReader& reader_;
    FieldChecks& checks_;
};

inline void RecordListing::Run(std::int32_t r) {
    const std::int32_t count = e_.Hdr.RecCount;
    if (count < 1) {
        e_.AddLine(e_.Catalogue().OtherMsgInt("30", "Other", r));
        return;
    }
    std::string note;
    std::int32_t shown = r;
    if (r > count) {
        note = e_.Catalogue().OtherMsg2("29", "Other", std::to_string(r), std::to_string(count));
        shown = count;
        s_.recordToShow = count;
    } else if (r < 1) {
        // A record number below 1 would read from inside the header; the first record is the
        // nearest one that exists.
        shown = 1;
        s_.recordToShow = 1;
    }
    const int fieldCount = static_cast<int>(e_.Fields.size());
    for (int i = 1; i <= fieldCount; ++i) {
        reader_.ReadField(i, shown);
        if (reader_.ReadStatus() == RecordReader::RecordReadStatus::Failed) {
            e_.AddLine(e_.ReadFailureLine(shown));
            e_.WalkCounts.readFailed = true;
            return;
        }
        if (i == 1) e_.AddLine(RecordLine(shown, note));
        e_.AddLine(FieldLine(i));
    }
}

inline std::string RecordListing::RecordLine(std::int32_t shown, const std::string& note) const {
    std::string state;
    if (!reader_.FirstByteText().empty()) {
        const char flag = reader_.FirstByteText().front();
        if (flag == '*') {
            state = e_.T.deletedMark;
        } else if (flag != ' ') {
            state = MessageCatalogue::ReplFirst(e_.T.wrongDeletionFlag, "<#1#>",
                                                std::to_string(static_cast<unsigned char>(flag)));
            e_.ShownRecordFaulty = true;
        }
    }
    return e_.Catalogue().OtherMsg2("26", "Other", std::to_string(shown),
                                    std::to_string(reader_.LengthInFile())) +
           state + note;
}

inline std::string RecordListing::FieldLine(int i) {
    const bool hex = s_.showHexValues;
    switch (e_.Field(i).Type) {
        case 'C':
            return Judged(checks_.CheckCharField(i, hex));
        case 'D':
            return Judged(checks_.CheckDateField(i, hex));
        case 'L':
            return Judged(checks_.CheckLogicField(i, hex));
        case 'N':
            return NumberLine(i);
        case 'M':
        case 'G':
        case 'P':
            return MemoLine(i);
        default:
            return UncheckedLine(i);
    }
}

inline std::string RecordListing::NumberLine(int i) {
    const FieldEntry& field = e_.Field(i);
    const std::string& value = reader_.CurValue();
    const int numberClass = ClassifyNumber(value, field.Decimals);
    if (numberClass == NumValid) {
        if (!s_.showHexValues) return checks_.FieldReportLine(i, "", 0, 0, "", value, "");
        return checks_.FieldReportLine(i, e_.T.hexValue, 0, 0, MessageCatalogue::HexDump(value), value, "");
    }
    if (numberClass == NumLeftAligned && field.Decimals == 0) {
        std::string line =
            checks_.FieldReportLine(i, e_.T.hexValue, 0, 0, MessageCatalogue::HexDump(value), value, "-22");
        if (s_.alignNumbers)
            line += MessageCatalogue::ReplFirst(e_.T.numberFormatted, "<#1#>",
                                                FormatNumber(value, 0, NumLeftAligned).Value);
        else
            line += e_.T.numberLeftAsIs;
        return line;
    }
    return Judged(checks_.CheckNumberField(i, numberClass, s_.showHexValues));
}

// The memo check keeps the user's setting: a listing of a sound pointer looks as before.
inline std::string RecordListing::MemoLine(int i) {
    if (s_.checkMemoPointers) {
        const CheckResult result = checks_.CheckMemoField(i);
        if (result.Finding) return Judged(result);
    }
    return UncheckedLine(i);
}

inline std::string RecordListing::Judged(const CheckResult& result) {
    if (result.Code > 0) e_.ShownRecordFaulty = true;
    return result.ReportLine;
}

// Types without a check show their value as it stands (trimmed), never translated.
inline std::string RecordListing::UncheckedLine(int i) const {
    std::string line = FieldColumn(e_.Field(i), i, e_.T.fieldHead, e_.Values) + "<^ni> Val:^><^A>" +
                       e_.Values(PadRight(std::string(TrimSpacesView(reader_.CurValue())), 10)) + "^>";
    if (s_.showHexValues)
        line += "<^ni>  Hex:^>(<^R>" + MessageCatalogue::HexDump(reader_.CurValue()) + "^>)";
    return line;
}

PassResult Engine::ShowRecord() {
    TipOperS = OpShowRecord;
    ShownRecordFaulty = false;
    WalkCounts.readFailed = false;
    CheckHeader(OpShowRecord);
    if (!Hdr.HdrFatal && FileOpen) {
        AddLine(catalogue_.TitleLine("17", CurFileName));
        ShowRecordFields(S.recordToShow);
        AddLine(catalogue_.IniText("File Header", "18"));
    }
    if (S.showSettingsListing) ShowParams();
    if (S.logRecordDisplay) SaveLog('V');
    return LastPassResult();
}

void Engine::ShowRecordFields(std::int32_t r) {
    ShownRecordFaulty = false;
    ListingChecksOn checksOn(S);
    ShowingErrors = true;
    RecordListing(*this).Run(r);
}

}  // namespace tabrelo

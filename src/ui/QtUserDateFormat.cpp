#include "ui/QtUserDateFormat.h"

#include <QLocale>
#include <string>

namespace tabrelo {

namespace {

// The pattern is taken to the C library's conversions, whose translation into the passes' own
// format the platform layer already does (and tests).
void AppendLiteral(std::string& out, QChar c) {
    if (c.unicode() > 0x7F) return;  // outside the 8-bit texts the passes show
    if (c == u'%') {
        out += "%%";
        return;
    }
    out += static_cast<char>(c.unicode());
}

std::string DateConversion(QChar letter, qsizetype run) {
    switch (letter.unicode()) {
        case u'd':
            return run == 1 ? "%-d" : run == 2 ? "%d" : "";  // three or more: a weekday name
        case u'M':
            return run == 1 ? "%-m" : "%m";
        case u'y':
            return run <= 2 ? "%y" : "%Y";
        default:
            return {};
    }
}

std::string TimeConversion(QChar letter, qsizetype) {
    switch (letter.unicode()) {
        case u'h':
        case u'H':
            return "%H";
        case u'm':
            return "%M";
        case u's':
            return "%S";
        default:
            return {};
    }
}

// Runs of a letter are conversions; quoted text ('...', with '' for a quote) is left out, since a
// word in it would read as date parts.
template <typename Convert>
std::string CFormatOf(const QString& pattern, Convert convert) {
    std::string out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            i = pattern.indexOf(u'\'', i + 1);
            if (i < 0) break;
            ++i;  // a quote doubled inside the text simply starts the next quoted text
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        if (c.isLetter()) {
            out += convert(c, run);
        } else {
            for (qsizetype k = 0; k < run; ++k) AppendLiteral(out, c);
        }
        i += run;
    }
    return out;
}

}  // namespace

UserDateFormat UserDateFormatFromQtPatterns(const QString& datePattern, const QString& timePattern) {
    return UserDateFormatFromCFormats(CFormatOf(datePattern, DateConversion),
                                      CFormatOf(timePattern, TimeConversion));
}

UserDateFormat SystemUserDateFormat() {
    const QLocale locale = QLocale::system();
    // The bare C locale names no user's habit: the fixed format, as on the command line.
    if (locale.language() == QLocale::C) return UserDateFormat{};
    return UserDateFormatFromQtPatterns(locale.dateFormat(QLocale::ShortFormat),
                                        locale.timeFormat(QLocale::ShortFormat));
}

}  // namespace tabrelo

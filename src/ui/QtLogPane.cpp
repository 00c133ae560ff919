/*
 * Keeps every report line's bytes in lines_ and fills the text document lazily. appendLine
 * converts a line to UTF-16 and queues it with one style per unit; a zero-interval single-shot
 * timer then moves the queue into the document in one edit block. paint and paintColour map byte
 * columns to UTF-16 ranges through ShownRange. They then change either the queued styles or, for
 * lines already in the document, its character formats. shown_ counts the lines in the document
 * and waiting_ holds the queued lines after them, so a line number below shown_ is also a block
 * number.
 */
#include "ui/QtLogPane.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

#include "platform/Utf8Text.h"

namespace tabrelo {

namespace {

// A line break inside a line would split it into two blocks and shift every later line, so the
// few characters the text layer takes as paragraph ends are shown as "?", as the colouring does
// with control bytes.
bool EndsParagraph(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029; }

QString LineAsShown(const std::string& text) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(text.size()));
    ForEachShownCharacter(text, [&shown](char32_t c, std::size_t, std::size_t) {
        if (EndsParagraph(c)) c = U'?';
        if (c < 0x10000) {
            shown.append(QChar(static_cast<char16_t>(c)));
        } else {
            // A surrogate pair: U+1F600 leaves 0xF600, which gives 0xD800 + 0x3D = 0xD83D and
            // 0xDC00 + 0x200 = 0xDE00.
            const char32_t rest = c - 0x10000;
            shown.append(QChar(static_cast<char16_t>(0xD800 + (rest >> 10))));
            shown.append(QChar(static_cast<char16_t>(0xDC00 + (rest & 0x3FF))));
        }
    });
    return shown;
}

// The UTF-16 range of the characters that bytes column .. column + length - 1 of a line touch.
std::pair<std::size_t, std::size_t> ShownRange(const std::string& line, std::size_t column,
                                               std::size_t length) {
    // With no high byte, each byte is taken as one UTF-16 unit, so the byte range already is the
    // unit range.
    if (!HasHighByte(line)) return {column, length};
    // The end is clipped to the line without adding column + length first, so a huge length cannot
    // wrap. For example, column 4 with any length over 6 on a 10-byte line gives 10.
    const std::size_t end =
        length > line.size() - std::min(column, line.size()) ? line.size() : column + length;
    std::size_t unit = 0, from = 0, to = 0;
    bool started = false;
    ForEachShownCharacter(line, [&](char32_t c, std::size_t at, std::size_t size) {
        const std::size_t units = c < 0x10000 ? 1 : 2;
        // The first character whose bytes reach past column starts the range, so a column inside a
        // multi-byte character starts at that character; each character that starts before end
        // extends the range. For example, "aéb" with column 2 and length 1 has é at bytes 1..2 and
        // gives {1, 1}.
        if (!started && at + size > column) {
            from = unit;
            started = true;
        }
        if (at < end) to = unit + units;
        unit += units;
    });
    // A column at or past the line's end gives an empty range placed that far past the last unit.
    if (!started) return {unit + (column - line.size()), 0};
    return {from, to > from ? to - from : 0};
}

QFont PaneFont(const QString& family, int pointSize) {
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A size of zero or less keeps the font's default size; the type-writer hint lets Qt fall back
    // to another monospace face when the family is missing.
    if (pointSize > 0) font.setPointSize(pointSize);
    return font;
}

}  // namespace

// The timer has no Qt parent and is destroyed with the pane; an interval of 0 moves the waiting
// lines into the document as soon as the event loop runs again.
QtLogPane::QtLogPane(QPlainTextEdit& edit) : edit_(edit), showTimer_(std::make_unique<QTimer>()) {
    edit_.setReadOnly(true);
    edit_.setUndoRedoEnabled(false);
    edit_.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit_.setFont(PaneFont("Courier New", 10));
    edit_.document()->clear();
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(0);
    QObject::connect(showTimer_.get(), &QTimer::timeout, [this] { showWaitingLines(); });
}

QtLogPane::~QtLogPane() = default;

// A report line has a dozen or more runs, so the formats are made once, one per style, and shared.
const QTextCharFormat& QtLogPane::FormatOf(const PaneStyle& style) {
    constexpr std::size_t kColours = static_cast<std::size_t>(PaneColour::White) + 1;
    // Built once, on first use: for each colour, four formats in the order plain, italic, bold,
    // bold italic.
    static const std::vector<QTextCharFormat> formats = [] {
        std::vector<QTextCharFormat> made;
        for (std::size_t colour = 0; colour < kColours; ++colour)
            for (const bool bold : {false, true})
                for (const bool italic : {false, true}) {
                    QTextCharFormat format;
                    format.setForeground(ColourOf(static_cast<PaneColour>(colour)));
                    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
                    format.setFontItalic(italic);
                    made.push_back(format);
                }
        return made;
    }();
    // A colour past White takes White's formats. For example, colour 2, bold and not italic is
    // entry 2 * 4 + 2 = 10.
    const auto colour = std::min(static_cast<std::size_t>(style.colour), kColours - 1);
    return formats[colour * 4 + (style.bold ? 2 : 0) + (style.italic ? 1 : 0)];
}

void QtLogPane::appendLine(const std::string& text) {
    std::string kept = text;
    // Line breaks become "?" in the kept bytes one for one, as in the shown text, so byte columns
    // still match.
    for (char& c : kept)
        if (c == '\n' || c == '\r') c = '?';
    lines_.push_back(std::move(kept));
    QString shown = LineAsShown(text);
    const auto length = static_cast<std::size_t>(shown.size());
    waiting_.push_back(WaitingLine{std::move(shown), std::vector<PaneStyle>(length)});
    // A timer that is already running covers this line too, so a burst of appends is shown in one
    // edit.
    if (!showTimer_->isActive()) showTimer_->start();
}

void QtLogPane::showWaitingLines() const {
    if (waiting_.empty()) return;
    QTextCursor cursor(edit_.document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const WaitingLine& line : waiting_) {
        // The document's first block already exists, so only the later lines open a new block.
        if (shown_ > 0) cursor.insertBlock(QTextBlockFormat(), FormatOf(PaneStyle{}));
        // One insert per run of equal styles; for example, the styles A A A B B become two
        // inserts, of three units and then two.
        for (std::size_t start = 0; start < line.styles.size();) {
            std::size_t end = start + 1;
            while (end < line.styles.size() && line.styles[end] == line.styles[start]) ++end;
            cursor.insertText(
                line.text.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(end - start)),
                FormatOf(line.styles[start]));
            start = end;
        }
        ++shown_;
    }
    cursor.endEditBlock();
    waiting_.clear();
}

// A range is clipped to its line; a line that is still waiting takes the change in memory.
template <typename Change>
void QtLogPane::change(std::size_t line, std::size_t byteColumn, std::size_t byteLength, Change changeStyle,
                       const QTextCharFormat& format) {
    if (line >= lineCount()) return;
    const auto [column, length] = ShownRange(lines_[line], byteColumn, byteLength);
    // Shown lines change in the document; waiting lines change in their style vectors, found in
    // the queue at line - shown_.
    if (line < shown_) {
        mergeInto(line, column, length, format);
        return;
    }
    std::vector<PaneStyle>& styles = waiting_[line - shown_].styles;
    if (column >= styles.size()) return;
    const std::size_t end = column + std::min(length, styles.size() - column);
    for (std::size_t i = column; i < end; ++i) changeStyle(styles[i]);
}

void QtLogPane::mergeInto(std::size_t line, std::size_t column, std::size_t length,
                          const QTextCharFormat& format) {
    const QTextBlock block = edit_.document()->findBlockByNumber(static_cast<int>(line));
    if (!block.isValid()) return;
    const auto lineLength = static_cast<std::size_t>(block.length() - 1);  // without the block end
    if (column >= lineLength) return;
    const std::size_t clipped = std::min(length, lineLength - column);
    if (clipped == 0) return;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + static_cast<int>(column));
    // The selection covers units column .. column + clipped - 1; mergeCharFormat changes only the
    // properties set in the format.
    cursor.setPosition(block.position() + static_cast<int>(column + clipped), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
}

void QtLogPane::paint(std::size_t line, std::size_t column, std::size_t length, const PaneStyle& style) {
    change(
        line, column, length, [&style](PaneStyle& s) { s = style; }, FormatOf(style));
}

void QtLogPane::paintColour(std::size_t line, std::size_t column, std::size_t length, PaneColour colour) {
    // Only the foreground is set, so merging it keeps a shown line's weight and slant, just as the
    // lambda keeps them in memory.
    QTextCharFormat format;
    format.setForeground(ColourOf(colour));
    change(
        line, column, length, [colour](PaneStyle& s) { s.colour = colour; }, format);
}

// A timer that is still armed then finds nothing waiting and returns; shown_ = 0 lets the next
// line fill the document's single block.
void QtLogPane::clear() {
    waiting_.clear();
    lines_.clear();
    edit_.document()->clear();
    shown_ = 0;
}

// lines_ holds the waiting lines too, so any line below lineCount() is found.
std::string QtLogPane::lineText(std::size_t line) const {
    return line < lines_.size() ? lines_[line] : std::string();
}

QTextCharFormat QtLogPane::formatAt(std::size_t line, std::size_t byteColumn) const {
    // Waiting lines go into the document first, so any line below lineCount() can be read; the
    // members this changes are mutable.
    showWaitingLines();
    if (line >= shown_) return {};
    const std::size_t column = ShownRange(lines_[line], byteColumn, 1).first;
    const QTextBlock block = edit_.document()->findBlockByNumber(static_cast<int>(line));
    // block.length() also counts the block end: in "abc" (length 4), column 2 is read and column 3
    // gives an empty format.
    if (!block.isValid() || column + 1 >= static_cast<std::size_t>(block.length())) return {};
    QTextCursor cursor(block);
    // A cursor reports the format of the character before it.
    cursor.setPosition(block.position() + static_cast<int>(column) + 1);
    return cursor.charFormat();
}

void QtLogPane::scrollToTop() {
    // The waiting lines are moved in first, so the scroll bars work on a document that holds every
    // line.
    showWaitingLines();
    QTextCursor cursor(edit_.document());
    cursor.movePosition(QTextCursor::Start);
    edit_.setTextCursor(cursor);
    edit_.verticalScrollBar()->setValue(0);
    edit_.horizontalScrollBar()->setValue(0);
}

void QtLogPane::setFontFace(const std::string& face) {
    edit_.setFont(PaneFont(QString::fromLatin1(face.c_str()), edit_.font().pointSize()));
}

// The colours of the desktop palette the colour letters stand for.
QColor QtLogPane::ColourOf(PaneColour colour) {
    switch (colour) {
        case PaneColour::Black:
            return {0, 0, 0};
        case PaneColour::Red:
            return {255, 0, 0};
        case PaneColour::Blue:
            return {0, 0, 255};
        case PaneColour::Maroon:
            return {128, 0, 0};
        case PaneColour::Green:
            return {0, 128, 0};
        case PaneColour::Lime:
            return {0, 255, 0};
        case PaneColour::Olive:
            return {128, 128, 0};
        case PaneColour::Cream:
            return {255, 251, 240};
        case PaneColour::Navy:
            return {0, 0, 128};
        case PaneColour::Purple:
            return {128, 0, 128};
        case PaneColour::Teal:
            return {0, 128, 128};
        case PaneColour::Gray:
            return {128, 128, 128};
        case PaneColour::Silver:
            return {192, 192, 192};
        case PaneColour::Fuchsia:
            return {255, 0, 255};
        case PaneColour::Yellow:
            return {255, 255, 0};
        case PaneColour::Aqua:
            return {0, 255, 255};
        case PaneColour::White:
            return {255, 255, 255};
    }
    // A value outside the enum gives black.
    return {0, 0, 0};
}

}  // namespace tabrelo

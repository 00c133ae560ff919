#pragma once
// The log pane of a page: a read-only QPlainTextEdit with one text block per report line.
//
// A line is shown as platform/Utf8Text.h has it: UTF-8 as its characters, any other byte as its
// Latin-1 character. Columns of the colouring component count bytes of the line as handed over;
// the pane maps them onto its characters, so a colour never lands inside a character. The line's
// own bytes are kept and read back unchanged by the log writers.
//
// Each edit of a text document costs a layout step of its own, so new lines are not edited into
// the document one paint at a time: a new line and its paints wait in memory and go into the
// document in one edit, a run of equal attributes at a time, as soon as the event loop runs (a long
// pass lets it run at every progress step) or something reads the pane. Every operation therefore
// costs the same whatever the number of lines already shown, and nothing lays out the whole
// document again.
#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <memory>
#include <vector>

#include "platform/LogPane.h"

class QPlainTextEdit;
class QTimer;

namespace tabrelo {

class QtLogPane final : public LogPane {
public:
    // `edit` is not owned; it is set up as a log pane (read-only, no wrapping, no undo, monospace).
    explicit QtLogPane(QPlainTextEdit& edit);
    ~QtLogPane() override;

    void appendLine(const std::string& text) override;
    void paint(std::size_t line, std::size_t column, std::size_t length, const PaneStyle& style) override;
    void paintColour(std::size_t line, std::size_t column, std::size_t length, PaneColour colour) override;
    void clear() override;
    std::size_t lineCount() const override { return shown_ + waiting_.size(); }
    std::string lineText(std::size_t line) const override;
    void scrollToTop() override;
    void setFontFace(const std::string& face) override;

    // The attributes of the character that holds byte `column` of a line (an empty format outside the
    // text).
    QTextCharFormat formatAt(std::size_t line, std::size_t column) const;
    QPlainTextEdit& widget() const { return edit_; }

    static QColor ColourOf(PaneColour colour);

    // Puts the waiting lines into the document.
    void showWaitingLines() const;

private:
    struct WaitingLine {
        QString text;
        std::vector<PaneStyle> styles;  // one per UTF-16 unit of the text
    };
    template <typename Change>
    void change(std::size_t line, std::size_t column, std::size_t length, Change changeStyle,
                const QTextCharFormat& format);
    void mergeInto(std::size_t line, std::size_t column, std::size_t length, const QTextCharFormat& format);
    static const QTextCharFormat& FormatOf(const PaneStyle& style);

    QPlainTextEdit& edit_;
    std::unique_ptr<QTimer> showTimer_;
    // Lines in the document. It always holds one block, so an empty pane and a pane of one empty
    // line look the same to it; the count tells them apart.
    mutable std::size_t shown_ = 0;
    mutable std::vector<WaitingLine> waiting_;
    std::vector<std::string> lines_;  // every line's bytes, as handed over
};

}  // namespace tabrelo

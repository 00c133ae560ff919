#pragma once
// The log pane of a page: a read-only QPlainTextEdit with one text block per report line.
//
// Table bytes are shown as Latin-1, one character per byte, so columns of the colouring component
// are columns of the text and no byte is lost or merged. Lines are appended and painted through a
// cursor on their own block only, without undo history, so a pass of 100,000 lines never lays out
// the whole document again.
#include <QColor>
#include <QTextCharFormat>

#include "platform/LogPane.h"

class QPlainTextEdit;

namespace tabrelo {

class QtLogPane final : public LogPane {
public:
    // `edit` is not owned; it is set up as a log pane (read-only, no wrapping, no undo, monospace).
    explicit QtLogPane(QPlainTextEdit& edit);

    void appendLine(const std::string& text) override;
    void paint(std::size_t line, std::size_t column, std::size_t length, const PaneStyle& style) override;
    void paintColour(std::size_t line, std::size_t column, std::size_t length, PaneColour colour) override;
    void clear() override;
    std::size_t lineCount() const override { return lines_; }
    std::string lineText(std::size_t line) const override;
    void scrollToTop() override;
    void setFontFace(const std::string& face) override;

    // The attributes of one character as the pane shows them (an empty format outside the text).
    QTextCharFormat formatAt(std::size_t line, std::size_t column) const;
    QPlainTextEdit& widget() const { return edit_; }

    static QColor ColourOf(PaneColour colour);

private:
    void mergeInto(std::size_t line, std::size_t column, std::size_t length, const QTextCharFormat& format);
    static QTextCharFormat DefaultFormat();

    QPlainTextEdit& edit_;
    // The document always holds one block, so an empty pane and a pane of one empty line look the
    // same to it; the count of lines written tells them apart.
    std::size_t lines_ = 0;
};

}  // namespace tabrelo

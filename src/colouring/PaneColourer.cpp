#include "colouring/PaneColourer.h"

#include "colouring/ColourLetters.h"

namespace tabrelo {

namespace {

constexpr PaneStyle CommentStyle{PaneColour::Green, true, true};
constexpr std::size_t NoCommentColumn = 400;
constexpr std::size_t HideMarkerLength = 5;

// 1-based position of the first occurrence, 0 when absent; an empty marker is never found.
std::size_t FirstPosition(const std::string& text, const std::string& marker) {
    if (marker.empty()) return 0;
    const std::size_t index = text.find(marker);
    return index == std::string::npos ? 0 : index + 1;
}

PaneStyle KeywordStyle(const KeywordEntry& entry) {
    const PaneColour colour = ColourFromLetter(entry.colour);
    if (entry.style == "Y") return PaneStyle{colour, true, true};
    if (entry.style == "B") return PaneStyle{colour, true, false};
    if (entry.style == "I") return PaneStyle{colour, false, true};
    return PaneStyle{colour, false, false};
}

// An upper-case letter (anything sorting below "a") gives bold; a lower-case one plain; a second
// letter "i" adds italic.
PaneStyle SpanStyle(const MarkupSpan& span) {
    const PaneColour colour = ColourFromLetter(AsciiUpper(std::string(1, span.colour)));
    const bool italic = span.second == 'i' || span.second == 'I';
    const bool bold = static_cast<unsigned char>(span.colour) < static_cast<unsigned char>('a');
    return PaneStyle{colour, bold, italic};
}

}  // namespace

AttachResult PaneColourer::AttachPane(LogPane& pane) {
    AttachPaneWithoutKeywords(pane);
    const ColourFileRead read = ReadColourFile(ColorParsFile);
    if (!read.ok) return AttachResult{false, read.error};
    ApplyColourFileText(read.contents, classes_, keywords_);
    return AttachResult{};
}

void PaneColourer::AttachPaneWithoutKeywords(LogPane& pane) {
    pane_ = &pane;
    pane.setFontFace(MemRzFntNm);
    ResetLineState();
    pane.clear();
    keywords_.clear();
}

void PaneColourer::ClearPane() {
    if (pane_ == nullptr) return;
    ResetLineState();
    pane_->clear();
}

void PaneColourer::ScrollToTop() {
    if (pane_ != nullptr) pane_->scrollToTop();
}

void PaneColourer::ResetLineState() {
    anyLineWritten_ = false;
    lineStart_ = 0;
    previousLength_ = 0;
    depth_ = 0;
}

// Each line break counts as two characters of the pane's positions.
std::size_t PaneColourer::NextLineStart() const {
    return anyLineWritten_ ? lineStart_ + previousLength_ + 2 : 0;
}

void PaneColourer::AddLine(const std::string& line) {
    if (pane_ == nullptr) return;
    std::string text = line;
    ReplaceLineBreakingCharacters(text);
    lineStart_ = NextLineStart();
    CommentContext context = UpdateBlockComment(text);

    spans_.clear();
    ExtractMarkup(text, lineStart_, spans_);
    pane_->appendLine(text);
    paneLine_ = pane_->lineCount() - 1;
    previousLength_ = text.size();
    anyLineWritten_ = true;

    PaintBaseAndComment(text, context);
    PaintHideMarker(text);
    PaintKeywords(text, context);
    PaintSpans();
}

// Block-comment markers are looked for in the text with its codes; each counts once per line.
CommentContext PaneColourer::UpdateBlockComment(const std::string& markedText) {
    bool closing = false;
    if (FirstPosition(markedText, StrCommentStart) != 0) ++depth_;
    if (FirstPosition(markedText, StrCommentStop) != 0) {
        --depth_;
        closing = true;
    }
    CommentContext context;
    context.inComment = closing || depth_ > 0;
    return context;
}

// Outside a block comment the part before a line-comment marker is left unpainted.
void PaneColourer::PaintBaseAndComment(const std::string& text, CommentContext& context) {
    PaneStyle base = context.inComment ? CommentStyle : classes_.text;
    std::size_t paintFrom = 1;
    if (context.inComment) {
        context.commentColumn = 1;
    } else if (const std::size_t marker = FirstPosition(text, StrComment); marker != 0) {
        context.commentColumn = marker;
        paintFrom = marker;
        base = CommentStyle;
    } else {
        context.commentColumn = NoCommentColumn;
    }
    if (paintFrom <= text.size()) PaintColumns(paintFrom - 1, text.size() - paintFrom + 1, base);
}

// The marker's first five characters turn cream whatever the marker's length; style stays.
void PaneColourer::PaintHideMarker(const std::string& text) {
    const std::size_t marker = FirstPosition(text, StrHideEndSimb);
    if (marker != 0) pane_->paintColour(paneLine_, marker - 1, HideMarkerLength, PaneColour::Cream);
}

void PaneColourer::PaintKeywords(const std::string& text, const CommentContext& context) {
    lineWithBlank_.assign(text);
    lineWithBlank_.push_back(' ');
    for (const KeywordEntry& entry : keywords_) {
        hits_.clear();
        FindKeywordHits(entry, lineWithBlank_, context, hits_, maskScratch_);
        if (hits_.empty()) continue;
        const PaneStyle style = KeywordStyle(entry);
        for (const KeywordHit& hit : hits_) PaintColumns(hit.column, hit.length, style);
    }
}

// Spans carry pane positions; the line being written begins at lineStart_.
void PaneColourer::PaintSpans() {
    for (const MarkupSpan& span : spans_) {
        PaintColumns(span.start - lineStart_, span.length, SpanStyle(span));
    }
}

void PaneColourer::PaintColumns(std::size_t column, std::size_t length, const PaneStyle& style) {
    if (length == 0) return;
    pane_->paint(paneLine_, column, length, style);
}

}  // namespace tabrelo

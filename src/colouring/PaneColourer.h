#pragma once
// PaneColourer: the colouring component of one log pane. Report lines come in with inline colour
// markup; each becomes one plain line of the pane, painted with a base colour, comments, the hide
// marker, the keywords of the colour file and last the marked-up spans.
//
//   MemoryLogPane pane;
//   PaneColourer pars;
//   pars.ColorParsFile = folder + "Pars.txt";
//   if (auto attached = pars.AttachPane(pane); !attached.ok) report(attached.error);
//   pars.AddLine("<^R>Error^> in <^A>file^>");
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "colouring/ColourFile.h"
#include "colouring/KeywordMatch.h"
#include "colouring/Markup.h"
#include "platform/LogPane.h"
#include "platform/ReportSink.h"

namespace tabrelo {

struct AttachResult {
    bool ok = true;
    std::string error;  // why the colour file could not be read
};

class PaneColourer final : public ReportSink {
public:
    // ---- Published settings (set before AttachPane) ----
    std::string ColorParsFile = "Pars.txt";
    std::string MemRzFntNm = "Courier New";
    std::string StrComment = "--";
    std::string StrCommentStart = "/*";
    std::string StrCommentStop = "*/";
    std::string StrHideEndSimb = "<#-#>";

    // Binds the pane (not owned), gives it the font face, empties it and the keyword table and
    // reads the colour file. When the file cannot be read the result says why; the pane stays
    // bound and usable, the class attributes keep their values and no keyword is recognised.
    [[nodiscard]] AttachResult AttachPane(LogPane& pane);
    // The same without the colour file: for a pane that is never shown, only its text taken (a
    // log file), which keyword colours would cost the most of each line to paint.
    void AttachPaneWithoutKeywords(LogPane& pane);

    // ReportSink. Without a bound pane AddLine, ClearPane and ScrollToTop do nothing.
    void AddLine(const std::string& line) override;
    void ClearPane() override;
    bool HasPane() const override { return pane_ != nullptr; }
    void ScrollToTop() override;
    const LogPane* Pane() const override { return pane_; }

    // ---- State, for the window's options and for tests ----
    const ColourClasses& Classes() const { return classes_; }
    const std::vector<KeywordEntry>& Keywords() const { return keywords_; }
    std::int64_t CommentDepth() const { return depth_; }
    // Pane position (line breaks counted as two characters) where the last written line began.
    std::size_t LineStart() const { return lineStart_; }

private:
    void ResetLineState();
    std::size_t NextLineStart() const;
    CommentContext UpdateBlockComment(const std::string& markedText);
    void PaintBaseAndComment(const std::string& text, CommentContext& context);
    void PaintHideMarker(const std::string& text);
    void PaintKeywords(const std::string& text, const CommentContext& context);
    void PaintSpans();
    void PaintColumns(std::size_t column, std::size_t length, const PaneStyle& style);

    LogPane* pane_ = nullptr;
    ColourClasses classes_;
    std::vector<KeywordEntry> keywords_;
    std::int64_t depth_ = 0;
    bool anyLineWritten_ = false;
    std::size_t lineStart_ = 0;
    std::size_t previousLength_ = 0;
    std::size_t paneLine_ = 0;

    // Per-line buffers, kept to avoid allocating for every line.
    std::vector<MarkupSpan> spans_;
    std::vector<KeywordHit> hits_;
    std::string lineWithBlank_;
    std::string maskScratch_;
};

}  // namespace tabrelo

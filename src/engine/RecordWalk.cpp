#include "engine/RecordWalk.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/EventPump.h"
#include "platform/ProgressBar.h"
#include "platform/ReportSink.h"
#include "platform/StatusBar.h"

namespace tabrelo {

namespace {

// At least two digits, more when the number needs them.
void AppendTwoDigits(std::string& text, long long n) {
    if (n < 10) text += '0';
    text += std::to_string(n);
}

// "hh:mm:ss" of a duration, with the user's time separator. Built by hand: it is redrawn for every
// record of a small table, where a formatted print cost more than checking the record.
std::string DurationText(double seconds, char separator) {
    const long long total = seconds > 0 ? static_cast<long long>(seconds) : 0;
    std::string text;
    text.reserve(8);
    AppendTwoDigits(text, total / 3600);
    if (separator == '\0') return text;  // a NUL separator ends the text, as in a C string
    text += separator;
    AppendTwoDigits(text, (total / 60) % 60);
    text += separator;
    AppendTwoDigits(text, total % 60);
    return text;
}

// The elapsed time of a pass begun at `start`, as DurationText gives it. A small table shows its
// progress for every record, where reading and converting the local time cost more than checking
// the record; the text changes once a second, so it is kept until the elapsed time reaches its next
// whole second (never longer than a second, so a changed clock is seen within one).
std::string ElapsedText(const DateTime& start, char separator) {
    struct Kept {
        double start = 0;
        char separator = 0;
        std::int64_t validUntilNs = 0;  // on the steady clock; 0: nothing kept
        std::size_t length = 0;
        char text[32] = {};
    };
    thread_local Kept kept;  // plain data: nothing to destroy when the thread ends
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    const double startSeconds = ToSeconds(start);
    if (now < kept.validUntilNs && kept.start == startSeconds && kept.separator == separator)
        return std::string(kept.text, kept.length);

    const double elapsed = ToSeconds(LocalNow()) - startSeconds;
    std::string text = DurationText(elapsed, separator);
    const double untilNextSecond = std::min(std::max(std::floor(elapsed), 0.0) + 1.0 - elapsed, 1.0);
    kept.validUntilNs = 0;
    if (text.size() <= sizeof kept.text) {
        kept.start = startSeconds;
        kept.separator = separator;
        kept.length = text.size();
        std::memcpy(kept.text, text.data(), text.size());
        kept.validUntilNs = now + static_cast<std::int64_t>(untilNextSecond * 1e9);
    }
    return text;
}

void Panel(StatusBar* panels, int index, const std::string& text) {
    if (panels != nullptr) panels->setPanelText(index, text);
}

}  // namespace

void ShowWalkStart(const PassContext& context, const OpenTable& table, std::int64_t progressTotal) {
    Panel(context.outputs.StatusPanels, StatusPanel::Total, "Total:" + std::to_string(table.header.RecCount));
    Panel(context.outputs.StatusPanels, StatusPanel::Start,
          "Start:" + FormatTime(context.startTime, context.userFormat));
    Panel(context.outputs.StatusPanels, StatusPanel::State, "");
    if (context.outputs.Progress != nullptr) {
        context.outputs.Progress->setPosition(0);
        context.outputs.Progress->setTotal(progressTotal);
    }
}

void StopShowingPastLimit(PassContext& context, long long& faultsShown) {
    if (context.walkCounts.faults <= context.settings.errorsShown || !context.showingErrors) return;
    context.AddLine(context.catalogue.OtherMsg("47"));
    context.showingErrors = false;
    faultsShown = context.walkCounts.faults;
}

void ShowRecordProgressNow(const PassContext& context, long long begun, std::int32_t k) {
    if (context.outputs.Progress != nullptr) context.outputs.Progress->setPosition(begun);
    Panel(context.outputs.StatusPanels, StatusPanel::Elapsed,
          ElapsedText(context.startTime, context.userFormat.timeSeparator));
    Panel(context.outputs.StatusPanels, StatusPanel::Current, std::to_string(k));
    if (context.outputs.Pump != nullptr) context.outputs.Pump->processPending();
}

void CountCheckResult(PassContext& context, const FieldChecks& checks, const RecordReader& reader,
                      const CheckResult& result, std::int32_t k, int i) {
    if (result.Finding && context.showingErrors) {
        if (context.recordFindings.headLinePending) {
            context.AddLine(checks.RecordHeadLine(k, reader.RecDeleted()));
            context.recordFindings.headLinePending = false;
        }
        context.AddLine(result.ReportLine);
        if (context.onFinding) {
            const FieldEntry* field = checks.FieldAt(i);
            context.onFinding({k, i, field != nullptr ? field->Name : std::string(), result.Code,
                               reader.CurValue(), result.NewValue, result.ReportLine});
        }
    }
    if (result.Code > 0) {
        ++context.recordFindings.faults;
        ++context.walkCounts.faults;
        context.recordFindings.worstCode = std::max(context.recordFindings.worstCode, result.Code);
    }
}

void ReportFaultyDeletionFlag(PassContext& context, std::int32_t k, const DeletionFlag& flag,
                              char firstByte) {
    if (!flag.Faulty || !context.showingErrors || !context.recordFindings.headLinePending) return;
    context.AddLine(MessageCatalogue::ReplFirst(context.texts.recordHead, "<#1#>", std::to_string(k)) +
                    MessageCatalogue::ReplFirst(context.texts.wrongDeletionFlag, "<#1#>",
                                                std::to_string(static_cast<unsigned char>(firstByte))));
    ++context.walkCounts.faults;
    context.recordFindings.headLinePending = false;
}

}  // namespace tabrelo

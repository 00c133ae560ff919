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

void ShowWalkStart(Engine& e, std::int64_t progressTotal) {
    Panel(e.outputs_.StatusPanels, PassPanel::Total, "Total:" + std::to_string(e.Hdr.RecCount));
    Panel(e.outputs_.StatusPanels, PassPanel::Start, "Start:" + FormatTime(e.StartTime, e.UserFormat));
    Panel(e.outputs_.StatusPanels, PassPanel::State, "");
    if (e.outputs_.Progress != nullptr) {
        e.outputs_.Progress->setPosition(0);
        e.outputs_.Progress->setTotal(progressTotal);
    }
}

void StopShowingPastLimit(Engine& e, long long& faultsShown) {
    if (e.WalkCounts.faults <= e.S.errorsShown || !e.ShowingErrors) return;
    e.AddLine(e.Catalogue().OtherMsg("47"));
    e.ShowingErrors = false;
    faultsShown = e.WalkCounts.faults;
}

void ShowRecordProgressNow(Engine& e, long long begun, std::int32_t k) {
    if (e.outputs_.Progress != nullptr) e.outputs_.Progress->setPosition(begun);
    Panel(e.outputs_.StatusPanels, PassPanel::Elapsed, ElapsedText(e.StartTime, e.UserFormat.timeSeparator));
    Panel(e.outputs_.StatusPanels, PassPanel::Current, std::to_string(k));
    if (e.outputs_.Pump != nullptr) e.outputs_.Pump->processPending();
}

void CountCheckResult(Engine& e, const CheckResult& result, std::int32_t k, int i) {
    if (result.Finding && e.ShowingErrors) {
        if (e.RecordFindings.headLinePending) {
            e.AddLine(e.checks_.RecordHeadLine(k, e.reader_.RecDeleted()));
            e.RecordFindings.headLinePending = false;
        }
        e.AddLine(result.ReportLine);
        if (e.OnFinding) {
            const FieldEntry* field = e.checks_.FieldAt(i);
            e.OnFinding({k, i, field != nullptr ? field->Name : std::string(), result.Code,
                         e.reader_.CurValue(), result.NewValue, result.ReportLine});
        }
    }
    if (result.Code > 0) {
        ++e.RecordFindings.faults;
        ++e.WalkCounts.faults;
        e.RecordFindings.worstCode = std::max(e.RecordFindings.worstCode, result.Code);
    }
}

void ReportFaultyDeletionFlag(Engine& e, std::int32_t k, const DeletionFlag& flag, char firstByte) {
    if (!flag.Faulty || !e.ShowingErrors || !e.RecordFindings.headLinePending) return;
    e.AddLine(MessageCatalogue::ReplFirst(e.T.recordHead, "<#1#>", std::to_string(k)) +
              MessageCatalogue::ReplFirst(e.T.wrongDeletionFlag, "<#1#>",
                                          std::to_string(static_cast<unsigned char>(firstByte))));
    ++e.WalkCounts.faults;
    e.RecordFindings.headLinePending = false;
}

}  // namespace tabrelo

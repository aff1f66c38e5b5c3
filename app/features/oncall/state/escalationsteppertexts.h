#pragma once
// The texts of the escalation stepper: step at-times, wait and repeat rows,
// the lines of who a step pages now, and the spoken labels.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/escalationtimeline.h"

#include <QObject>
#include <QString>

#include <optional>

namespace korvo::EscalationStepper {

// The marker beside a person: a dot when they can be reached now, the
// warning glyph when they cannot, else nothing. The on-call views register
// it for QML (EntryMarker.EntryMarker.reachable).
namespace EntryMarkerNs {
Q_NAMESPACE
enum class EntryMarker { none, reachable, unreachable };
Q_ENUM_NS(EntryMarker)
} // namespace EntryMarkerNs
using EntryMarker = EntryMarkerNs::EntryMarker;

// "Unknown", "Never", "Once", "<n> times".
[[nodiscard]] QString repeatValue(std::optional<int> repeat);
// None without a start; "Straight away" for 0; else "After <minutes>".
[[nodiscard]] std::optional<QString> atText(std::optional<int> startMinutes);
// "Person", "Schedule", "Rotation", "Other destination".
[[nodiscard]] QString targetKindWord(const QString &kind);
// "is on this step", "is paged directly" or "is on call now".
[[nodiscard]] QString entryVerb(const StepOnCallEntry &entry);

struct EntryLine {
    EntryMarker marker = EntryMarker::none;
    QString text;
    bool operator==(const EntryLine &) const = default;
};
[[nodiscard]] EntryLine entryLine(const StepOnCallEntry &entry);

// The secondary note under a step's lines, or none.
[[nodiscard]] std::optional<QString> stepNote(const ChainStep &step, const StepOnNow &onNow);
[[nodiscard]] QString stepSpokenLabel(const ChainStep &step, int index, std::optional<int> startMinutes,
                                      bool actionable);

// A wait row after the step at index: between steps, and after the last
// only when the chain repeats.
[[nodiscard]] bool hasWaitRow(const ChainPolicy &policy, int index);
// The delay words, or "an unknown time".
[[nodiscard]] QString waitDelayText(const ChainStep &step);
[[nodiscard]] QString waitTail(int index, bool last);
// The wait row's text in three parts, the middle one emphasised: "Waits " +
// the delay + the tail, or, for a step that does not wait, the move named
// first and "straight away" in the middle.
struct WaitText {
    QString lead;
    QString delay;
    QString tail;
};
[[nodiscard]] WaitText waitText(const ChainStep &step, int index, bool last);

[[nodiscard]] QString repeatExplanation(const ChainPolicy &policy);
[[nodiscard]] QString repeatSpokenLabel(const ChainPolicy &policy);

} // namespace korvo::EscalationStepper

#pragma once
// What the on-call board view computes: its cards' texts, its header line
// and read dot, the confirmations a refused change asks for, the delete
// row and can't-delete texts, and the write loop every board change of the
// view goes through.

#include "core/kernel/asyncvalue.h"
#include "features/oncall/data/oncallboard.h"
#include "features/oncall/data/tolvanoncallboardclient.h"
#include "features/oncall/state/oncallboarddata.h"
#include "ui/modal/korvoconfirmspec.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace korvo {

// The sections the view hosts, in tab order.
enum class OnCallSection { onCall, escalation };

[[nodiscard]] QString onCallNoRightTitle();
[[nodiscard]] QString onCallNoRightSubtitle(const QString &siteName);
[[nodiscard]] QString onCallUnknownTitle();
[[nodiscard]] QString onCallUnknownSubtitle();
[[nodiscard]] QString onCallTryAgainLabel();

enum class OnCallReadDot { none, fresh, stale };
// None without asOf; stale only past `staleAfter` (exactly at it: fresh).
[[nodiscard]] OnCallReadDot onCallReadDot(const OnCallBoard &board, const QDateTime &now,
                                          std::chrono::milliseconds staleAfter);
// "Read 2m ago · next 7 days", "Read from the alerting system".
[[nodiscard]] QString onCallReadStamp(const OnCallBoard &board, const QDateTime &now, bool withWindow = true);

// The confirmation of a change that would leave alarms reaching nobody.
[[nodiscard]] modal::KorvoConfirmSpec onCallConsequenceConfirm(const OnCallRefusal &refusal,
                                                               const QString &confirmLabel,
                                                               const QString &siteName);
// The confirmation of a rotation order that takes the pager from someone.
[[nodiscard]] modal::KorvoConfirmSpec onCallHandoffConfirm(const OnCallRefusal &refusal);

// One sentence naming what still points at the object.
[[nodiscard]] QString blockerSentence(const DeleteBlocker &blocker);
// The delete row's subtitle: none when deletable or nothing is named.
[[nodiscard]] std::optional<QString> deleteRowSubtitle(const Deletable &deletable);
// "Can't delete yet" when blocked.
[[nodiscard]] std::optional<QString> deleteRowValue(const Deletable &deletable);
[[nodiscard]] QString cantDeleteTitle(const QString &name);
[[nodiscard]] QString cantDeleteFallbackRow();
[[nodiscard]] QString cantDeleteFootnote(qsizetype dependents);
[[nodiscard]] modal::KorvoConfirmSpec deleteConfirm(const QString &title);
[[nodiscard]] QString deletedText(const QString &name);

// What the write loop needs of its view. `attempt` runs the change once
// (through OnCallBoardData::apply) with the two confirmation flags; `ask`
// shows the confirmation the refusal asks for and answers whether it was
// given; `message` shows a snack bar on the messenger taken before the write.
struct OnCallWriteHooks {
    std::function<QCoro::Task<>(bool confirm, bool confirmHandoff)> attempt;
    std::function<QCoro::Task<>()> reload;
    std::function<QCoro::Task<bool>(OnCallRefusal refusal)> ask;
    std::function<bool()> mounted;
    std::function<void(const QString &text)> message;
};

inline constexpr int kOnCallWriteAttempts = 3;

// At most three attempts. "plan_stale" reloads and tells, without a retry;
// a refusal asking for a confirmation asks and, when given, tries again with
// its flag set (flags stay set). When the last attempt is refused again and
// confirmed, its message is shown. An AppException shows its team sentence;
// any other failure propagates.
QCoro::Task<> runOnCallWrite(OnCallWriteHooks hooks, QString successText);

} // namespace korvo

namespace korvo {

// "On call at <site>" / "Escalation at <site>"; the On call header's stamp
// shows the board's window, the Escalation header's does not.
[[nodiscard]] QString onCallHeaderTitle(OnCallSection section, const QString &siteName);
[[nodiscard]] bool onCallStampWithWindow(OnCallSection section);

} // namespace korvo

namespace korvo {

// What the deletion flow needs of its view: the "Delete" confirmation, the
// start of the write (the view goes busy), the write itself, the
// can't-delete sheet for what the refusal names, and the snack bar.
struct OnCallDeleteHooks {
    std::function<QCoro::Task<bool>()> confirm;
    std::function<bool()> mounted;
    std::function<void()> started;
    std::function<QCoro::Task<>()> attempt;
    std::function<QCoro::Task<>(QList<DeleteBlocker> dependents)> cantDelete;
    std::function<void(const QString &text)> message;
};

// Asks, then deletes once: no retry and no consequence confirmation. A
// "has_dependents" refusal shows the can't-delete sheet (while mounted),
// another refusal its message, an AppException its team sentence; any other
// failure propagates.
QCoro::Task<> runOnCallDelete(OnCallDeleteHooks hooks, QString doneText);

} // namespace korvo

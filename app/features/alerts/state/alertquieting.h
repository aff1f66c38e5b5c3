#pragma once
// What the mute and shelve sheets compute: their time options, the mute
// choice a tap makes, the unmute requests, and the texts they show. Pure
// functions over values, so the tables are tested without a sheet.

#include "data/alerts/alert.h"
// actingRefusalMessage
#include "data/alerts/alertactions.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>

#include <exception>
#include <optional>
#include <utility>

namespace korvo {

// One row of either sheet.
struct QuietOption {
    QString label;
    QDateTime until;
};

// The mute sheet's result.
struct AlertMuteChoice {
    AlertMuteScope scope = AlertMuteScope::rule;
    QString target;
    QDateTime until;
};

// 18:00 on the date of `now` in `now`'s zone when `now` is before it, else
// 18:00 on the next calendar day (so a change of clocks keeps 18:00).
[[nodiscard]] QDateTime nextSixPm(const QDateTime &now);
// "1 hour", "4 hours", "8 hours", "Until end of shift".
[[nodiscard]] QList<QuietOption> alarmMuteDurations(const QDateTime &now);
[[nodiscard]] QList<QuietOption> shelveOptions(const QDateTime &now);

// The time the custom-time picker starts at: now plus one hour, to the minute.
[[nodiscard]] QTime customShelveInitialTime(const QDateTime &now);
// Today at `picked` (seconds 0), or that time on the next calendar day when
// it is not after `now`.
[[nodiscard]] QDateTime customShelveUntil(const QDateTime &now, QTime picked);

// The alert's "equipment" label when present and not empty.
[[nodiscard]] std::optional<QString> alertEquipment(const Alert &alert);
// The "alertname" label when present and not empty.
[[nodiscard]] std::optional<QString> alertRuleName(const Alert &alert);
// What a tap on an option mutes: the equipment for the equipment scope (when
// the alert has one), else the rule ("alertname" label, or the alert's name).
[[nodiscard]] AlertMuteChoice muteChoiceFor(const Alert &alert, AlertMuteScope scope, const QDateTime &until);
// The unmute requests for the alert that `keys` (my mutes) cover: the rule,
// then the equipment; empty when neither is muted.
[[nodiscard]] QList<std::pair<AlertMuteScope, QString>> unmuteRequests(const Alert &alert,
                                                                      const QSet<QString> &keys);

// The refusal's or conflict's own message, else "Couldn't update your mute. Try again."
[[nodiscard]] QString muteErrorText(const std::exception_ptr &error);
// The refusal's own message, else `fallback`.
[[nodiscard]] QString shelveErrorText(const std::exception_ptr &error, const QString &fallback);

namespace quiettexts {
[[nodiscard]] QString demoRefusal();
[[nodiscard]] QString muteTitle();
[[nodiscard]] QString muteText();
[[nodiscard]] QString justThisAlarm();
// "All " and the equipment.
[[nodiscard]] QString allOf(const QString &equipment);
[[nodiscard]] QString shelveTitle();
// Mutes "<name>" for the chosen window. …
[[nodiscard]] QString shelveText(const QString &alertname);
[[nodiscard]] QString customTime();
[[nodiscard]] QString shelveUntil();
[[nodiscard]] QString shelveFailed();
[[nodiscard]] QString unshelveFailed();
} // namespace quiettexts

} // namespace korvo

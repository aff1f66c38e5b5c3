#pragma once
// What one alert row shows and offers: the card's texts, the evidence it
// draws (the focus window on the focus card, the recent samples elsewhere)
// and exactly the actions this user may take on the alert. Pure.

#include "data/alerts/alert.h"
#include "design_system/components/alarms/alertcardenums.h"
#include "design_system/components/alarms/breachdirection.h"
#include "features/alerts/state/alertevidence.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace korvo {

struct AlertRowInputs {
    Alert alert;
    bool focus = false; // the focus card at the top of the list
    QDateTime now;
    QTimeZone zone = QTimeZone::systemTimeZone();
    bool siteChosen = false;
    // The claims allow managing the team at the chosen site.
    bool mayManage = false;
    std::optional<QString> me;                // the effective identity's e-mail
    std::optional<QSet<QString>> muteKeys;    // none while unknown
    std::optional<AlertEvidence> evidence;
};

struct AlertRowView {
    ds::AlertSeverity severity = ds::AlertSeverity::info;
    ds::AlertLifecycle lifecycle = ds::AlertLifecycle::firing;
    QString name;
    QString summary;
    QString valueText;
    QString limitText;
    ds::BreachDirection direction = ds::BreachDirection::above;
    QList<double> samples;
    std::optional<double> limitValue;
    std::optional<int> crossIndex;
    QString timeText;
    QString ackText;
    QString shelvedText;
    QString mutedText;
    QString breachPhrase;
    QString windowCaption;
    QString limitLine;
    QString evidenceCaption;

    bool acknowledge = false;
    bool shelve = false;
    bool unshelve = false;
    bool mute = false;
    bool unmute = false;
    bool open = false;
    bool evidenceDrill = false;

    friend bool operator==(const AlertRowView &, const AlertRowView &) = default;
};

// Rows draw at most this many of the newest samples.
inline constexpr qsizetype kRowSampleLimit = 60;

[[nodiscard]] AlertRowView alertRowView(const AlertRowInputs &in);

// The last `kRowSampleLimit` samples.
[[nodiscard]] QList<double> lastRowSamples(const QList<double> &samples);
// The first sample on the breached side: at or above an upper limit, below
// a lower one; NaN never counts.
[[nodiscard]] std::optional<int> firstCrossing(const QList<double> &samples, double limit, bool above);
// The alert's id is a whole number, as the on-call service's alert numbers are.
[[nodiscard]] bool idIsAlertNumber(const QString &fingerprint);

} // namespace korvo

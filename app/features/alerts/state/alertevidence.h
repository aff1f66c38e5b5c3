#pragma once
// What an alert's panel shows now: its reading, the limit it is judged
// against, its recent samples and where they come from; and the one-hour
// window that the focus card draws from it.

#include "core/kernel/providers.h"
#include "dashboard_state/overview/panelreading.h"
#include "data/sitedata/frames/dataframe.h"
#include "data/timewindow/panelkey.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace korvo {

struct EvidenceSample {
    QDateTime at; // UTC
    double value = 0.0;

    friend bool operator==(const EvidenceSample &, const EvidenceSample &) = default;
};

struct AlertEvidence {
    PanelReading reading;
    std::optional<BreachInfo> breach; // none when the reading is not at alarm
    QList<EvidenceSample> samples;    // in the order of the panel data
    QString panelTitle;
    std::optional<QString> dashboardTitle; // none when empty
    bool stale = false;                    // served from the local cache
    QDateTime fetchedAt;

    friend bool operator==(const AlertEvidence &, const AlertEvidence &) = default;
};

// The one-hour window of the focus card.
struct FocusEvidence {
    std::optional<int> crossIndex; // first window value past the limit
    QString windowCaption;
    double limitValue = 0.0;
    QString limitText;
    QList<double> windowValues;

    friend bool operator==(const FocusEvidence &, const FocusEvidence &) = default;
};

// The (time, value) pairs of the first frame that has a non-time field: its
// first non-time field against its first time field. Pairs whose time or
// value is not a finite number (or whose time lies outside what a date can
// hold) are skipped; frame order is kept.
[[nodiscard]] QList<EvidenceSample> evidenceSamples(const QList<DataFrame> &frames);

// The hour before now (before the fetch for cached data) as the focus card
// draws it; none without a breach or with fewer than two samples in it.
// Clock texts are written in `zone`.
[[nodiscard]] std::optional<FocusEvidence> focusEvidenceFor(const AlertEvidence &evidence, const QDateTime &now,
                                                            const QTimeZone &zone = QTimeZone::systemTimeZone());

// The evidence of (slug, dashboard uid, panel id) as the providers hold it
// now; none while anything it needs is missing.
[[nodiscard]] std::optional<AlertEvidence> alertEvidence(Ref &ref, const QString &slug, const QString &dashboardUid,
                                                         int panelId);

// Keyed by (slug, dashboard uid, panel id); disposed with its last watcher.
extern const Family<Provider<std::optional<AlertEvidence>>, PanelKey> alertEvidenceProvider;

} // namespace korvo

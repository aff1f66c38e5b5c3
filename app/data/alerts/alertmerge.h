#pragma once
// Joining the two services' views of the site's alarms: each on-call alert
// takes the details of the alerting-service alert it stands for, the
// unclaimed alerting-service alerts follow, and a standing silence marks an
// alert as shelved.

#include "data/alerts/alert.h"
#include "data/alerts/alertanswers.h"

#include <QHash>
#include <QList>

#include <optional>

namespace korvo {

// The index of the first alert with a non-empty name that occurs, in any
// letter case, in `summary`; none when no alert qualifies.
[[nodiscard]] std::optional<qsizetype> matchGrafana(const QList<Alert> &grafana, const QString &summary);

// The alerting-service alert each on-call alert stands for, by index: the
// one whose fingerprint is the on-call alert's dedup key; else, by name
// (matchGrafana's rule), the first that no other on-call alert took; else
// the first that matches, shared. None when nothing matches.
[[nodiscard]] QList<std::optional<qsizetype>> matchOnCall(const QList<Alert> &grafana,
                                                          const QList<GoAlertAlert> &onCall);

// The on-call alerts first (in their order, each with its match's details and
// its acknowledgement attribution), then the alerting-service alerts that no
// on-call alert claimed, in their order.
[[nodiscard]] QList<Alert> mergeAlerts(const QList<Alert> &grafana, const QList<GoAlertAlert> &onCall,
                                       const QHash<QString, AckAttribution> &attribution);

// The alert with the silence of its `silencedBy` that ends last (the first of
// equal ends) laid over it; unchanged when none of them is in `silences`.
[[nodiscard]] Alert overlaySilence(const Alert &alert, const QHash<QString, ActiveSilence> &silences);

} // namespace korvo

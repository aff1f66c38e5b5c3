#pragma once
// What the alert list screen shows, as one value for QML: its measures at
// the screen's width, the arrival banner, and what the list body gets (the
// alerts, the breaches and their group, the severity filter, the history
// window with its events, the last resolution).

#include "features/alerts/state/alertlistscreenstate.h"
#include "features/alerts/state/alertliststate.h"
#include "features/alerts/ui/alertvalues.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class AlertListView {
    Q_GADGET
    QML_VALUE_TYPE(alertListView)
    // KorvoFormFactor's index.
    Q_PROPERTY(int formFactor READ formFactorValue)
    Q_PROPERTY(double gutter MEMBER gutter)
    // The body's side inset.
    Q_PROPERTY(double sideInset MEMBER sideInset)
    // The arrival banner shows while arrivalShown; arrivalAlert is the alert
    // of that id in the list, invalid when it is not there.
    Q_PROPERTY(bool arrivalShown MEMBER arrivalShown)
    Q_PROPERTY(QString arrivalAlertId MEMBER arrivalAlertId)
    Q_PROPERTY(korvo::AlertValue arrivalAlert MEMBER arrivalAlert)
    Q_PROPERTY(korvo::AlertListValue alerts MEMBER alerts)
    Q_PROPERTY(korvo::BreachListValue breaches MEMBER breaches)
    Q_PROPERTY(int breachCount READ breachCount)
    Q_PROPERTY(bool breachesExpanded MEMBER breachesExpanded)
    Q_PROPERTY(int breachRevealCount MEMBER breachRevealCount)
    // AlertSeverity values (critical 0, warning 1, info 2); empty means all.
    Q_PROPERTY(QList<int> severityFilter MEMBER severityFilter)
    // The history window's key: the chosen preset's, else "24h".
    Q_PROPERTY(QString historyKey MEMBER historyKey)
    Q_PROPERTY(korvo::TimelineEventListValue historyEvents MEMBER historyEvents)
    Q_PROPERTY(bool historyFailed MEMBER historyFailed)
    // Invalid when there is none.
    Q_PROPERTY(QDateTime lastResolvedAt MEMBER lastResolvedAt)

public:
    AlertListFormFactor formFactor = AlertListFormFactor::compact;
    double gutter = 16;
    double sideInset = 16;
    bool arrivalShown = false;
    QString arrivalAlertId;
    AlertValue arrivalAlert;
    AlertListValue alerts;
    BreachListValue breaches;
    bool breachesExpanded = false;
    int breachRevealCount = 0;
    QList<int> severityFilter;
    QString historyKey = QStringLiteral("24h");
    TimelineEventListValue historyEvents;
    bool historyFailed = false;
    QDateTime lastResolvedAt;

    [[nodiscard]] int formFactorValue() const { return int(formFactor); }
    [[nodiscard]] int breachCount() const { return breaches.count(); }

    // The state's lists, this build's breaches and arrival, the screen's
    // choices and its measures at `width`.
    [[nodiscard]] static AlertListView of(const AlertListState &state, const AlertListBuild &build,
                                          const AlertListScreenState &choices, double width);
    friend bool operator==(const AlertListView &, const AlertListView &) = default;
};

} // namespace korvo

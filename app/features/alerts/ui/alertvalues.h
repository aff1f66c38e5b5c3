#pragma once
// The alert list's values as QML carries them between its items: one alert,
// the list of alerts, one breach, the breaches and the history's events.
// QML reads what it shows from each (validity, counts, ids); the values
// themselves go on to the C++ models that work out the rest.

#include "dashboard_state/overview/alarmconditions.h"
#include "data/alerts/alert.h"
#include "data/alerts/alerthistory.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class AlertValue {
    Q_GADGET
    QML_VALUE_TYPE(alertValue)
    Q_PROPERTY(bool valid READ valid)
    Q_PROPERTY(QString fingerprint READ fingerprint)

public:
    std::optional<Alert> alert;

    [[nodiscard]] bool valid() const { return alert.has_value(); }
    [[nodiscard]] QString fingerprint() const { return alert ? alert->fingerprint : QString(); }
    friend bool operator==(const AlertValue &a, const AlertValue &b)
    {
        return a.alert.has_value() == b.alert.has_value() && (!a.alert || sameAlert(*a.alert, *b.alert));
    }
};

class AlertListValue {
    Q_GADGET
    QML_VALUE_TYPE(alertList)
    Q_PROPERTY(int count READ count)

public:
    QList<Alert> items;

    [[nodiscard]] int count() const { return int(items.size()); }
    // The same loaded list comes back shared.
    friend bool operator==(const AlertListValue &a, const AlertListValue &b)
    {
        return a.items.isSharedWith(b.items) || sameAlerts(a.items, b.items);
    }
};

class BreachValue {
    Q_GADGET
    QML_VALUE_TYPE(breachValue)
    Q_PROPERTY(bool valid READ valid)

public:
    std::optional<PanelBreach> breach;

    [[nodiscard]] bool valid() const { return breach.has_value(); }
    friend bool operator==(const BreachValue &, const BreachValue &) = default;
};

class BreachListValue {
    Q_GADGET
    QML_VALUE_TYPE(breachList)
    Q_PROPERTY(int count READ count)

public:
    QList<PanelBreach> items;

    [[nodiscard]] int count() const { return int(items.size()); }
    friend bool operator==(const BreachListValue &, const BreachListValue &) = default;
};

class TimelineEventListValue {
    Q_GADGET
    QML_VALUE_TYPE(timelineEventList)
    Q_PROPERTY(int count READ count)

public:
    QList<AlertTimelineEvent> items;

    [[nodiscard]] int count() const { return int(items.size()); }
    friend bool operator==(const TimelineEventListValue &, const TimelineEventListValue &) = default;
};

} // namespace korvo

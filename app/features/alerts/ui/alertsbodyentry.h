#pragma once
// One entry of the alert list's content for QML: its key (FlipResort follows
// it), what it is, and what its cell shows (a row's alert, a breach, a
// header's texts).

#include "features/alerts/state/alertsbodycontent.h"
#include "features/alerts/ui/alertvalues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

namespace AlertsEntryKindNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlertsEntryKind)
// QML reads AlertsEntryKind.AlertsEntryKind.alert.
enum class AlertsEntryKind {
    none,
    alert,
    zoneHeader,
    groupHeader,
    nothingElse,
    filteredEmpty,
    breachHeader,
    breachExplainer,
    breach,
    leavingBreach,
    closingBreach,
    onCallUnknown,
};
Q_ENUM_NS(AlertsEntryKind)
} // namespace AlertsEntryKindNs
using AlertsEntryKind = AlertsEntryKindNs::AlertsEntryKind;

class AlertsBodyEntry {
    Q_GADGET
    QML_VALUE_TYPE(alertsBodyEntry)
    Q_PROPERTY(QString key MEMBER key)
    // An AlertsEntryKind, as an int: Qt 6.4's compiled QML cannot read an
    // enum-typed property of a value type.
    Q_PROPERTY(int kind READ kindValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(bool focus MEMBER focus)
    Q_PROPERTY(bool bloom MEMBER bloom)
    Q_PROPERTY(bool arrival MEMBER arrival)
    // An AlertEntrance value.
    Q_PROPERTY(int entrance MEMBER entrance)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(bool focusAbove MEMBER focusAbove)
    Q_PROPERTY(bool critical MEMBER critical)
    Q_PROPERTY(bool expanded MEMBER expanded)
    Q_PROPERTY(bool reveal MEMBER reveal)
    Q_PROPERTY(QString title MEMBER title)
    // Alert rows: the alert (invalid when it left the list).
    Q_PROPERTY(korvo::AlertValue alert MEMBER alert)
    // Breach rows, leaving and closing rows: the breach shown.
    Q_PROPERTY(korvo::BreachValue breach MEMBER breach)

public:
    QString key;
    AlertsEntryKind kind = AlertsEntryKind::none;
    QString id;
    bool focus = false;
    bool bloom = false;
    bool arrival = false;
    int entrance = 0;
    QString label;
    int count = 0;
    QString caption;
    bool focusAbove = false;
    bool critical = false;
    bool expanded = false;
    bool reveal = false;
    QString title;
    AlertValue alert;
    BreachValue breach;

    [[nodiscard]] int kindValue() const { return int(kind); }
    // `element` of the content over `alerts`.
    [[nodiscard]] static AlertsBodyEntry of(const AlertsBodyElement &element, const QList<Alert> &alerts);
    friend bool operator==(const AlertsBodyEntry &, const AlertsBodyEntry &) = default;
};

} // namespace korvo

#pragma once
// The content of the alert list below its hero, in order, each element with
// the key that lets the list follow it when it moves.

#include "design_system/components/alarms/alertcardenums.h"
#include "features/alerts/state/stablealertlist.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

enum class AlertsBodyElementKind {
    alertRow,       // "alert-<id>"
    zoneHeader,     // "hdr-now"
    onCallUnknown,  // "on-call-unknown"
    activeHeader,   // "hdr-active"
    ackedHeader,    // "hdr-acked"
    nothingElse,    // "now-nothing-else"
    filteredEmpty,  // "filtered-empty"
    breachHeader,   // "hdr-breaches"
    breachExplainer, // "breach-explainer"
    breachRow,      // "breach-<panel id>"
    leavingBreach,  // "leaving-breach-<panel id>"
    closingBreach,  // "closing-breach-<panel id>"
};

struct AlertsBodyElement {
    AlertsBodyElementKind kind = AlertsBodyElementKind::alertRow;
    QString key;
    // Rows: the alert's id; breach rows: the panel id.
    QString id;
    bool focus = false;
    bool bloom = false;
    bool arrival = false;
    ds::AlertEntrance entrance = ds::AlertEntrance::none;
    // Headers: label, count, caption; the zone header: whether a focus row
    // stands above it; the breach header: any critical breach, expanded.
    QString label;
    int count = 0;
    QString caption;
    bool focusAbove = false;
    bool critical = false;
    bool expanded = false;
    // Breach rows: the 200 ms reveal plays.
    bool reveal = false;
    // Breach rows, leaving and closing rows: the breach shown.
    std::optional<PanelBreach> breach;
};

struct AlertsBodyContent {
    QList<AlertsBodyElement> elements;
    std::optional<QString> focusId;
    std::optional<QString> bloomId;
    // The focus row stands first (and the layout puts a gap below it).
    bool hasFocusRow = false;
    bool filteredEmpty = false;
    bool breachGroupShown = false;
};

// The content of `list`'s applied structure over the current inputs.
[[nodiscard]] AlertsBodyContent alertsBodyContent(const StableAlertList &list, const AlertsBodyInputs &inputs);

} // namespace korvo

#include "features/alerts/ui/alertsbodyentry.h"

namespace korvo {

namespace {

AlertsEntryKind entryKind(AlertsBodyElementKind kind)
{
    switch (kind) {
    case AlertsBodyElementKind::alertRow: return AlertsEntryKind::alert;
    case AlertsBodyElementKind::zoneHeader: return AlertsEntryKind::zoneHeader;
    case AlertsBodyElementKind::activeHeader:
    case AlertsBodyElementKind::ackedHeader: return AlertsEntryKind::groupHeader;
    case AlertsBodyElementKind::nothingElse: return AlertsEntryKind::nothingElse;
    case AlertsBodyElementKind::filteredEmpty: return AlertsEntryKind::filteredEmpty;
    case AlertsBodyElementKind::onCallUnknown: return AlertsEntryKind::onCallUnknown;
    case AlertsBodyElementKind::breachHeader: return AlertsEntryKind::breachHeader;
    case AlertsBodyElementKind::breachExplainer: return AlertsEntryKind::breachExplainer;
    case AlertsBodyElementKind::breachRow: return AlertsEntryKind::breach;
    case AlertsBodyElementKind::leavingBreach: return AlertsEntryKind::leavingBreach;
    case AlertsBodyElementKind::closingBreach: return AlertsEntryKind::closingBreach;
    }
    return AlertsEntryKind::none;
}

} // namespace

AlertsBodyEntry AlertsBodyEntry::of(const AlertsBodyElement &e, const QList<Alert> &alerts)
{
    AlertsBodyEntry entry;
    entry.key = e.key;
    entry.kind = entryKind(e.kind);
    entry.id = e.id;
    entry.focus = e.focus;
    entry.bloom = e.bloom;
    entry.arrival = e.arrival;
    entry.entrance = int(e.entrance);
    entry.label = e.label;
    entry.count = e.count;
    entry.caption = e.caption;
    entry.focusAbove = e.focusAbove;
    entry.critical = e.critical;
    entry.expanded = e.expanded;
    entry.reveal = e.reveal;
    if (e.kind == AlertsBodyElementKind::alertRow) {
        for (const Alert &a : alerts) {
            if (a.fingerprint == e.id) {
                entry.alert.alert = a;
                entry.title = a.summary.isEmpty() ? a.alertname : a.summary;
                break;
            }
        }
    }
    if (e.breach) {
        entry.breach.breach = *e.breach;
        entry.title = e.breach->panel.title;
        entry.critical = e.breach->critical || e.critical;
    }
    return entry;
}

} // namespace korvo

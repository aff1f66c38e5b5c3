/*
 * Turns the applied list structure into one flat, ordered run of elements: focus row, zone header,
 * active alerts, acknowledged alerts, then the breach group. The structure decides which ids
 * appear and in what order, while the inputs supply the current records, joined by id through two
 * hashes. The two can disagree for a while: an alert id without a record gives no row, but a
 * breach id without one keeps its row with an empty breach. Leaving and closing breaches are added
 * to the standing breach rows at the end.
 */
#include "features/alerts/state/alertsbodycontent.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Fills only the fields the group headers share; the breach header sets critical and expanded on
// the result itself.
AlertsBodyElement header(AlertsBodyElementKind kind, const QString &key, const QString &label, int count,
                         const QString &caption)
{
    AlertsBodyElement e;
    e.kind = kind;
    e.key = key;
    e.label = label;
    e.count = count;
    e.caption = caption;
    return e;
}

} // namespace

AlertsBodyContent alertsBodyContent(const StableAlertList &list, const AlertsBodyInputs &inputs)
{
    AlertsBodyContent c;
    // Until a structure has been applied the content is empty, even if the inputs already hold
    // alerts.
    if (!list.current())
        return c;
    const ListStructure &s = *list.current();

    QHash<QString, Alert> byId;
    // If two alerts share a fingerprint, the later one replaces the earlier.
    for (const Alert &a : inputs.alerts)
        byId.insert(a.fingerprint, a);
    QHash<QString, PanelBreach> breachById;
    bool anyCriticalBreach = false;
    for (const PanelBreach &b : inputs.breaches) {
        breachById.insert(breachKeyOf(b), b);
        anyCriticalBreach = anyCriticalBreach || b.critical;
    }

    c.focusId = list.focusId();
    c.bloomId = list.bloomId(byId, inputs.arrivalId);
    // Reads c.bloomId by reference, so it must not be called before that is set. It returns none
    // when the alert is no longer in the inputs, and callers then skip the row.
    const auto row = [&](const QString &id, bool focus) -> std::optional<AlertsBodyElement> {
        if (!byId.contains(id))
            return std::nullopt;
        AlertsBodyElement e;
        e.kind = AlertsBodyElementKind::alertRow;
        e.key = u"alert-"_s + id;
        e.id = id;
        e.focus = focus;
        e.bloom = c.bloomId == id;
        e.arrival = inputs.arrivalId == id;
        // Arrival wins over erupting, so an alert that is both plays only the arrival entrance.
        e.entrance = e.arrival                  ? ds::AlertEntrance::arrival
                     : list.erupting().contains(id) ? ds::AlertEntrance::erupt
                                                    : ds::AlertEntrance::none;
        return e;
    };

    // The focus id can outlive its alert. hasFocusRow is therefore set only once a row was really
    // made, and later steps test it rather than focusId where they mean the row.
    if (c.focusId) {
        if (auto e = row(*c.focusId, true)) {
            c.elements.append(*e);
            c.hasFocusRow = true;
        }
    }

    const QList<StableAlertList::LeavingBreach> leaving = list.leavingBreaches();
    const bool anyClosing = std::any_of(list.closingBreaches().cbegin(), list.closingBreaches().cend(),
                                        [&](const QString &id) { return breachById.contains(id); });
    // Leaving or closing breaches keep the group open after the structure has dropped it, so that
    // their rows still have a header above them.
    c.breachGroupShown = s.breachGroupShown || !leaving.isEmpty() || !list.closingBreaches().isEmpty();
    // Empty groups count as filtered only while a severity filter is set; without one the list is
    // simply empty.
    c.filteredEmpty = s.activeIds.isEmpty() && s.acknowledgedIds.isEmpty() && !inputs.severityFilter.isEmpty();

    if ((!inputs.alerts.isEmpty() || !inputs.breaches.isEmpty() || c.breachGroupShown) && !c.filteredEmpty) {
        AlertsBodyElement e;
        e.kind = AlertsBodyElementKind::zoneHeader;
        e.key = u"hdr-now"_s;
        e.focusAbove = c.hasFocusRow;
        c.elements.append(e);
        // The on-call service could not be read: who acknowledged is what
        // was last known, and the list says so.
        if (std::any_of(inputs.alerts.cbegin(), inputs.alerts.cend(), [](const Alert &a) { return a.onCallStale; })) {
            AlertsBodyElement note;
            note.kind = AlertsBodyElementKind::onCallUnknown;
            note.key = u"on-call-unknown"_s;
            c.elements.append(note);
        }
    }

    if (c.filteredEmpty) {
        AlertsBodyElement e;
        e.kind = AlertsBodyElementKind::filteredEmpty;
        e.key = u"filtered-empty"_s;
        c.elements.append(e);
    } else {
        const auto rest = [&](const QStringList &ids) {
            // Works on a copy and takes out the focus alert, so it isn't listed twice. The header
            // counts leave it out as well: three active ids with one in focus show ACTIVE with 2.
            QStringList out = ids;
            if (c.focusId)
                out.removeAll(*c.focusId);
            return out;
        };
        const QStringList active = rest(s.activeIds);
        const QStringList acked = rest(s.acknowledgedIds);
        if (!active.isEmpty()) {
            c.elements.append(header(AlertsBodyElementKind::activeHeader, u"hdr-active"_s, u"ACTIVE"_s,
                                     int(active.size()), u"unacknowledged, firing"_s));
            for (const QString &id : active) {
                if (auto e = row(id, false))
                    c.elements.append(*e);
            }
        }
        if (!acked.isEmpty()) {
            c.elements.append(header(AlertsBodyElementKind::ackedHeader, u"hdr-acked"_s, u"ACKNOWLEDGED"_s,
                                     int(acked.size()), u"still firing, someone owns it"_s));
            for (const QString &id : acked) {
                if (auto e = row(id, false))
                    c.elements.append(*e);
            }
        }
        // Says that the focus alert is the only thing here, so an open breach group is enough to
        // suppress it.
        if (c.hasFocusRow && active.isEmpty() && acked.isEmpty() && !c.breachGroupShown) {
            AlertsBodyElement e;
            e.kind = AlertsBodyElementKind::nothingElse;
            e.key = u"now-nothing-else"_s;
            c.elements.append(e);
        }
    }

    // Stands outside the filter branch above, so the severity filter doesn't hide the breach
    // group.
    if (c.breachGroupShown) {
        // The count is that of the current breaches in the inputs, not of the rows below; leaving
        // rows are not added to it.
        AlertsBodyElement h = header(AlertsBodyElementKind::breachHeader, u"hdr-breaches"_s,
                                     u"THRESHOLD BREACHES"_s, int(inputs.breaches.size()), QString());
        h.critical = anyCriticalBreach;
        h.expanded = inputs.breachExpanded;
        c.elements.append(h);
        // A group kept open only by leaving or closing rows has no explainer.
        if (!s.breachIds.isEmpty()) {
            AlertsBodyElement e;
            e.kind = AlertsBodyElementKind::breachExplainer;
            e.key = u"breach-explainer"_s;
            c.elements.append(e);
        }
        // Collected in a list of their own because a leaving breach's index counts from the first
        // breach row, not from the top of the body.
        QList<AlertsBodyElement> rows;
        for (const QString &id : s.breachIds) {
            AlertsBodyElement e;
            e.kind = AlertsBodyElementKind::breachRow;
            e.key = u"breach-"_s + id;
            e.id = id;
            e.reveal = list.revealing();
            const auto it = breachById.constFind(id);
            if (it != breachById.cend())
                e.breach = *it;
            rows.append(e);
        }
        for (const StableAlertList::LeavingBreach &l : leaving) {
            AlertsBodyElement e;
            e.kind = AlertsBodyElementKind::leavingBreach;
            e.key = u"leaving-breach-"_s + l.panelKey;
            e.id = l.panelKey;
            e.breach = l.record;
            // The clamp keeps the position valid when the list has shrunk: index 5 with two rows
            // inserts at 2. Each insert shifts the rows after it, so a later index counts the
            // leaving rows already placed: A, B with X at 1 and Y at 2 becomes A, X, Y, B.
            rows.insert(std::clamp<qsizetype>(l.index, 0, rows.size()), e);
        }
        // Closing rows appear only once the structure holds no breach ids, otherwise a breach
        // could be listed both as a standing and as a closing row. They take their record from the
        // current inputs, whereas a leaving row carries its own.
        if (s.breachIds.isEmpty() && anyClosing) {
            for (const QString &id : list.closingBreaches()) {
                const auto it = breachById.constFind(id);
                if (it == breachById.cend())
                    continue;
                AlertsBodyElement e;
                e.kind = AlertsBodyElementKind::closingBreach;
                e.key = u"closing-breach-"_s + id;
                e.id = id;
                e.breach = *it;
                rows.append(e);
            }
        }
        c.elements.append(rows);
    }
    return c;
}

} // namespace korvo

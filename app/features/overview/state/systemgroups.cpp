/*
 * Judges system groups from the readings of their panels and words the result for the overview.
 * groupPanels flattens a group, groupHealthOf counts its alarm and warning readings, and the
 * promotion order, the header note and the reason for a flag all build on those counts. Missing
 * data is kept apart from good health: a group with no faults and no warnings still needs
 * groupHasHealthyReading before the note calls it normal. The pill and the header layout work only
 * from the values handed to them.
 */
#include "features/overview/state/systemgroups.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Callers leave out parts with a count of 0, so this gets 1 or more.
QString plural(int n, const QString &one, const QString &many)
{
    return QString::number(n) + u' ' + (n == 1 ? one : many);
}

// True in just the cases where level() is not healthy; the ranks in promoteGroups use the same
// thresholds, so change the three together.
bool flagged(const GroupHealth &health)
{
    return health.faults >= 1 || health.warnings >= 1;
}

} // namespace

// One fault outranks any number of warnings. Healthy here means only that nothing was counted,
// which is also the result for a group without readings.
GroupLevel GroupHealth::level() const
{
    if (faults >= 1)
        return GroupLevel::alarm;
    if (warnings >= 1)
        return GroupLevel::warning;
    return GroupLevel::healthy;
}

QString GroupHealth::chipText() const
{
    QStringList parts;
    if (faults > 0)
        parts.append(QString::number(faults) + u" FAULT"_s + (faults == 1 ? u""_s : u"S"_s));
    if (warnings > 0)
        parts.append(QString::number(warnings) + u" WARNING"_s + (warnings == 1 ? u""_s : u"S"_s));
    // Joining a list puts the separator in only when both parts are present.
    return parts.join(u" · "_s);
}

QList<Panel> groupPanels(const CcGroup &group)
{
    QList<Panel> panels;
    for (const CcSlot &slot : group.slotList)
        panels.append(panelsOf(slot));
    return panels;
}

GroupHealth groupHealthOf(const CcGroup &group, const OverviewSnapshot *snapshot)
{
    GroupHealth health;
    if (!snapshot)
        return health;
    for (const Panel &panel : groupPanels(group)) {
        const PanelReading *reading = snapshot->readingOf(panel.id);
        // A panel without a reading counts as neither fault nor warning, and so do healthy and
        // unknown readings below.
        if (!reading)
            continue;
        if (reading->health == HealthLevel::alarm)
            ++health.faults;
        else if (reading->health == HealthLevel::warning)
            ++health.warnings;
    }
    return health;
}

QList<CcGroup> promoteGroups(const QList<CcGroup> &groups, const OverviewSnapshot *snapshot)
{
    if (!snapshot)
        return groups;
    // Pairs of rank and original index are sorted instead of the groups themselves, so each group
    // is copied just once, into the result.
    QList<std::pair<int, qsizetype>> ranked;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const GroupHealth health = groupHealthOf(groups[i], snapshot);
        ranked.append({health.faults >= 1 ? 0 : health.warnings >= 1 ? 1 : 2, i});
    }
    // The order compares ranks only and relies on the stable sort to keep equal ranks in their
    // given order. Groups reading healthy, warning, alarm, warning get ranks 2, 1, 0, 1 and come
    // out as indices 2, 1, 3, 0.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<CcGroup> promoted;
    promoted.reserve(groups.size());
    for (const auto &[rank, index] : ranked)
        promoted.append(groups[index]);
    return promoted;
}

bool groupHasHealthyReading(const CcGroup &group, const OverviewSnapshot &snapshot)
{
    bool healthy = false;
    // The loop cannot stop at the first healthy reading, because a later panel that is unloaded
    // still turns the answer to false. A loaded panel without a reading has no such veto, and a
    // group without panels gives false.
    for (const Panel &panel : groupPanels(group)) {
        if (snapshot.isUnloaded(panel.id))
            return false;
        const PanelReading *reading = snapshot.readingOf(panel.id);
        healthy = healthy || (reading && reading->health == HealthLevel::healthy);
    }
    return healthy;
}

std::optional<QString> groupsHeaderNote(const QList<CcGroup> &groups, const OverviewSnapshot *snapshot)
{
    if (!snapshot)
        return std::nullopt;
    int attention = 0;
    int noData = 0;
    for (const CcGroup &group : groups) {
        // Flagged is tested first, so a group in alarm with some panels unloaded counts as needing
        // attention and not as lacking data.
        if (flagged(groupHealthOf(group, snapshot)))
            ++attention;
        else if (!groupHasHealthyReading(group, *snapshot))
            ++noData;
    }
    const int n = int(groups.size());
    if (attention == 1)
        return u"1 needs attention · promoted first"_s;
    if (attention >= 2)
        return QString::number(attention) + u" need attention · promoted first"_s;
    // From here on no group is flagged, so each is either normal or without data and n - noData is
    // the number of normal ones.
    if (noData == 0)
        return u"all "_s + QString::number(n) + u" normal"_s;
    if (noData == n)
        return u"no data"_s;
    return QString::number(n - noData) + u" normal · "_s + QString::number(noData) + u" no data"_s;
}

std::optional<QString> groupWhyFlagged(const CcGroup &group, const OverviewSnapshot *snapshot,
                                       const AlarmConditions &conditions)
{
    if (!snapshot || !flagged(groupHealthOf(group, snapshot)))
        return std::nullopt;
    // Breaches are listed for the whole overview; the panel ids pick out those of this group.
    QSet<int> ids;
    for (const Panel &panel : groupPanels(group))
        ids.insert(panel.id);
    QList<PanelBreach> breaches;
    for (const PanelBreach &breach : conditions.panelBreaches) {
        if (ids.contains(breach.panel.id))
            breaches.append(breach);
    }

    // A single breach is described by its panel and limit, whether or not it is acknowledged;
    // several are only counted.
    if (breaches.size() == 1) {
        const PanelBreach &breach = breaches.first();
        // Without a known boundary there is no direction or number to give, so the text stays
        // general.
        const std::optional<BreachInfo> limit = boundaryInfoFor(breach.reading);
        if (!limit)
            return breach.panel.title + u" outside limits"_s;
        const double value = breach.reading.value;
        // A value of exactly 80 against a limit of 80 reads "at", since neither "above" nor
        // "below" would be true. Otherwise, and for NaN, the side of the limit decides the word.
        const QString word = !std::isnan(value) && value == limit->value ? u"at"_s
                             : limit->above                              ? u"above"_s
                                                                         : u"below"_s;
        // The reading's own formatter writes the limit the way the panel writes its values; the
        // bare number is the fallback.
        const QString limitText = breach.reading.format ? breach.reading.format(limit->value)
                                                        : QString::number(limit->value);
        return breach.panel.title + u' ' + word + u' ' + limitText;
    }

    int unacked = 0;
    int acked = 0;
    int unwatched = 0;
    for (const PanelBreach &breach : breaches) {
        // This test must come before acknowledged is read, as an unwatched breach has no alert to
        // ask. One unacknowledged and two unwatched breaches read "1 unacknowledged alarm · 2
        // unwatched breaches".
        if (!breach.joined)
            ++unwatched;
        else if (breach.joined->acknowledged)
            ++acked;
        else
            ++unacked;
    }
    QStringList parts;
    if (unacked > 0)
        parts.append(plural(unacked, u"unacknowledged alarm"_s, u"unacknowledged alarms"_s));
    if (acked > 0)
        parts.append(plural(acked, u"acknowledged alarm"_s, u"acknowledged alarms"_s));
    if (unwatched > 0)
        parts.append(plural(unwatched, u"unwatched breach"_s, u"unwatched breaches"_s));
    // Reached when the readings flag the group but the conditions list no breach on its panels.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u" · "_s);
}

QString GroupStatusPill::semanticLabel() const
{
    return u"Group status: "_s + spoken;
}

GroupStatusPill groupStatusPill(GroupLevel level, bool noData)
{
    // noData matters only when nothing is flagged: a known alarm or warning keeps its pill even if
    // other data is absent.
    switch (level) {
    case GroupLevel::alarm:
        return {u"CRITICAL"_s, u"critical"_s, GroupPillColor::criticalFill};
    case GroupLevel::warning:
        return {u"WARNING"_s, u"warning"_s, GroupPillColor::warningFill};
    case GroupLevel::healthy:
        break;
    }
    if (noData)
        return {u"NO DATA"_s, u"no data"_s, GroupPillColor::neutralGrey};
    return {u"OK"_s, u"OK"_s, GroupPillColor::success};
}

// Places the status first and then the note, each in the title row if it fits and below otherwise.
// With width 300, title 180, status 80 and a chevron, 180 + 8 + 80 + 20 = 288 fits; a note of 40
// would need 336 and goes below.
GroupHeaderLayout groupHeaderLayout(const GroupHeaderWidths &w)
{
    GroupHeaderLayout layout;
    if (w.titleEmpty && !w.status && !w.note) {
        layout.shown = false;
        return layout;
    }
    // Without a status its gap goes too, so the title is measured alone with the chevron.
    const double gap = w.status ? 8 : 0;
    const double status = w.status.value_or(0);
    const double chevron = w.collapsible ? 20 : 0;
    const bool fits = w.title + gap + status + chevron <= w.width;
    layout.statusInRow = w.status && fits;
    layout.statusBelow = w.status && !fits;
    if (w.note) {
        // The note joins the row only if the status already fits there; once the status drops
        // below, so does the note. An exact fit counts as fitting.
        layout.noteInRow = fits && w.title + gap + status + 8 + *w.note + chevron <= w.width;
        layout.noteBelow = !layout.noteInRow;
    }
    return layout;
}

} // namespace korvo

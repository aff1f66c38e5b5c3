/*
 * Turns one round of readings and alerts into the view of an alarm band. AlarmBandState::build
 * sorts breaches and alerts into groups, has an EntryBuilder make a card or row for each item,
 * then compares the entry keys with those of the build before to find entries that have gone.
 * Those are held as leaving records, which leavingDone, a returning key or a build without
 * animations removes. viewOf weaves them back among the current entries near their old places.
 * build moves the state on, so the order of its steps matters, while current only repeats the
 * stored shape.
 */
#include "features/overview/state/alarmband.h"

#include "dashboard_state/overview/overviewcomposition.h"
#include "data/alerts/alertmutekeys.h"
#include "design_system/formats/korvoformats.h"
#include "design_system/icons/korvoicons.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

using ds::KorvoFormats;

constexpr qsizetype kSparklineSamples = 60;

// Two NaN count as equal here, though == says otherwise. limitValue is NaN when there is no limit,
// so a plain comparison would make such a row or card unequal even to its own copy.
bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

QString panelTitle(const Panel &panel)
{
    return panel.title.isEmpty() ? u"Equipment"_s : panel.title;
}

// Keeps the end of the list: 75 samples give mid(15), the samples at 15 to 74, while 60 or fewer
// come back unchanged.
QList<double> lastSamples(const QList<double> &samples)
{
    return samples.size() > kSparklineSamples ? samples.mid(samples.size() - kSparklineSamples) : samples;
}

// Both a missing limit and a search that finds nothing become -1. Callers pass the trimmed samples
// they store, not the full reading, so that the index fits the stored list.
int breachIndexOf(const QList<double> &samples, const std::optional<BreachInfo> &limit)
{
    if (!limit)
        return -1;
    const std::optional<qsizetype> index = breachIndexFor(samples, *limit);
    return index ? int(*index) : -1;
}

QString attributionOf(const Alert &alert)
{
    return alert.acknowledged ? KorvoFormats::ackAttribution(alert.ackAt, alert.ackBy) : QString();
}

QString durationSince(const QDateTime &start, const QDateTime &now)
{
    return KorvoFormats::durationWord(KorvoFormats::between(start, now));
}

bool alertAcknowledged(const Alert &alert)
{
    return alert.acknowledged;
}
QDateTime alertStart(const Alert &alert)
{
    return alert.startsAt;
}
bool breachAcknowledged(const PanelBreach &breach)
{
    return breach.joined && breach.joined->acknowledged;
}
// A breach without an alert gets an invalid time. build never sorts one, because withAlert has
// removed them by then.
QDateTime breachStart(const PanelBreach &breach)
{
    return breach.joined ? breach.joined->startsAt : QDateTime();
}

// Drops the breaches that no alert is joined to. panelRow and panelCard dereference `joined`
// without a check, so their breaches must pass through here first.
QList<PanelBreach> withAlert(const QList<PanelBreach> &breaches)
{
    QList<PanelBreach> joined;
    for (const PanelBreach &b : breaches) {
        if (b.joined)
            joined.append(b);
    }
    return joined;
}

// The template argument is spelled out because T can't be deduced when plain functions are passed
// for std::function parameters.
QList<PanelBreach> triageBreaches(const QList<PanelBreach> &breaches)
{
    return triageSorted<PanelBreach>(breaches, breachAcknowledged, breachStart);
}

QList<Alert> triageAlerts(const QList<Alert> &alerts)
{
    return triageSorted<Alert>(alerts, alertAcknowledged, alertStart);
}

// Builds the entries of one build from the inputs.
class EntryBuilder {
public:
    // Keeps a reference, not a copy, so the inputs must outlive the builder. build meets this by
    // making the builder as a local.
    explicit EntryBuilder(const AlarmBandInputs &in)
        : m_in(in)
    {
    }

    // One panel is the target only when the owner can open panels and a uid is known; otherwise
    // hasDrill decides between the fallback and nowhere. A missing panelId doesn't prevent
    // drillPanel, it is passed on as it is.
    [[nodiscard]] AlarmBandOpen drillTo(const std::optional<QString> &uid, std::optional<int> panelId) const
    {
        if (!m_in.hasDrillPanel || !uid)
            return m_in.hasDrill ? AlarmBandOpen{AlarmBandOpen::Kind::drill, {}, {}} : AlarmBandOpen{};
        return AlarmBandOpen{AlarmBandOpen::Kind::drillPanel, *uid, panelId};
    }

    [[nodiscard]] static std::optional<QString> ackFor(const Alert &alert)
    {
        if (!acknowledgeable(alert))
            return std::nullopt;
        return alert.fingerprint;
    }

    // Both statuses can apply to the same alert, the silence coming first. The -1 fills the place
    // where the mute status gives its icon.
    [[nodiscard]] QList<ds::AlarmRowStatus> statusesOf(const Alert &alert) const
    {
        QList<ds::AlarmRowStatus> statuses;
        if (alert.silenceEndsAt) {
            statuses.append({shelvedStamp(KorvoFormats::clockTime(*alert.silenceEndsAt), alert.silenceCreatedBy,
                                          m_in.me),
                             -1});
        }
        if (isMutedForMe(alert, m_in.muteKeys))
            statuses.append({u"Muted for you"_s, int(ds::Icon::BellOff)});
        return statuses;
    }

    // The layout decides where the start time goes. The ledger shows a duration as the age and
    // puts the clock time in the first status; the stack puts the clock time in the age and leaves
    // the statuses empty.
    [[nodiscard]] AlarmBandEntry alertRow(const Alert &alert, LedgerTier tier) const
    {
        const bool ledger = m_in.layout == AlarmBandLayout::ledger;
        AlarmBandEntry entry;
        entry.key = u"a:"_s + alert.fingerprint;
        entry.acknowledged = alert.acknowledged;
        AlarmBandRow &row = entry.row;
        row.title = alert.alertname;
        row.age = ledger ? durationSince(alert.startsAt, m_in.now)
                         : u"Since "_s + KorvoFormats::clockTime(alert.startsAt);
        row.detail = alert.summary;
        // In the ledger the caller's tier decides, so a critical or info row isn't marked as a
        // warning. The stack ignores the tier and marks whatever isn't critical.
        row.warning = ledger ? tier == LedgerTier::warning : alert.severity != AlertSeverity::critical;
        row.info = ledger && tier == LedgerTier::info;
        row.acknowledged = alert.acknowledged;
        row.attribution = attributionOf(alert);
        row.layout = ledger ? ds::AlarmRowLayout::ledger : ds::AlarmRowLayout::cascade;
        if (ledger) {
            row.statuses.append({u"since "_s + KorvoFormats::clockTime(alert.startsAt), -1});
            row.statuses.append(statusesOf(alert));
        }
        // Without this check drillTo would send an alert that names no dashboard to the owner's
        // fallback; as it is, such an alert opens nowhere.
        if (alert.dashboardUid)
            entry.open = drillTo(alert.dashboardUid, alert.panelId);
        entry.ackFingerprint = ackFor(alert);
        return entry;
    }

    // Requires a joined alert. The start, the acknowledgement and the statuses come from that
    // alert, the value, limit and samples from the panel's reading.
    [[nodiscard]] AlarmBandEntry panelRow(const PanelBreach &breach, bool warning) const
    {
        const bool ledger = m_in.layout == AlarmBandLayout::ledger;
        const Alert &joined = *breach.joined;
        const PanelReading &reading = breach.reading;
        const std::optional<BreachInfo> limit = boundaryInfoFor(reading);
        AlarmBandEntry entry;
        entry.key = u"p:"_s + QString::number(breach.panel.id);
        entry.acknowledged = joined.acknowledged;
        AlarmBandRow &row = entry.row;
        row.title = panelTitle(breach.panel);
        row.age = durationSince(joined.startsAt, m_in.now);
        row.valueText = reading.comparedValueText(limit ? std::optional(limit->value) : std::nullopt);
        // A reading without a limit is still shown: a dash here, and in the stack a NaN limitValue
        // and a breachIndex of -1.
        row.limitText = limit ? reading.comparedLimitText(limit->value) : u"—"_s;
        row.direction = breachDirection(reading, limit);
        row.warning = warning;
        row.acknowledged = joined.acknowledged;
        row.attribution = attributionOf(joined);
        row.layout = ledger ? ds::AlarmRowLayout::ledger : ds::AlarmRowLayout::cascade;
        if (ledger) {
            row.statuses = statusesOf(joined);
        } else {
            row.sparkline = true;
            row.samples = lastSamples(reading.samples);
            row.limitValue = limit ? limit->value : std::numeric_limits<double>::quiet_NaN();
            // Searches the trimmed list, because breachIndex has to point into row.samples. With
            // 75 samples, the one at 70 in the full reading is at 55 here.
            row.breachIndex = breachIndexOf(row.samples, limit);
        }
        // Unlike in alertRow, drillTo is asked even without a dashboardUid, so the row can still
        // open the owner's fallback.
        entry.open = drillTo(m_in.dashboardUid, breach.panel.id);
        entry.ackFingerprint = ackFor(joined);
        return entry;
    }

    // Requires a joined alert, as panelRow does, and uses the same "p:" key. A panel that moves
    // between card and row therefore keeps its key and isn't taken for one that left.
    [[nodiscard]] AlarmBandEntry panelCard(const PanelBreach &breach, bool erupt, const QSet<int> &secondary) const
    {
        const bool ledger = m_in.layout == AlarmBandLayout::ledger;
        const Alert &joined = *breach.joined;
        const PanelReading &reading = breach.reading;
        const std::optional<BreachInfo> limit = breachInfoFor(reading);
        AlarmBandEntry entry;
        entry.key = u"p:"_s + QString::number(breach.panel.id);
        entry.card = true;
        entry.acknowledged = joined.acknowledged;
        AlarmBandCard &card = entry.cardFields;
        card.equipment = panelTitle(breach.panel);
        // The ledger prefers the equipment's own name as the heading and moves the panel title to
        // the metric. Name "Pump 3" with title "Pump 3 pressure" fills both; if the two are the
        // same, the metric stays empty and the text isn't repeated.
        if (ledger) {
            const std::optional<EquipmentRef> equipment = equipmentOf(breach.panel);
            if (equipment && equipment->name) {
                card.equipment = *equipment->name;
                if (*equipment->name != breach.panel.title)
                    card.metric = breach.panel.title;
            }
        }
        card.valueText = reading.comparedValueText(limit ? std::optional(limit->value) : std::nullopt);
        card.limitText = limit ? reading.comparedLimitText(limit->value) : u"—"_s;
        card.sinceLine = KorvoFormats::sinceLine(joined.startsAt, m_in.now);
        card.direction = breachDirection(reading, limit);
        card.samples = lastSamples(reading.samples);
        card.limitValue = limit ? limit->value : std::numeric_limits<double>::quiet_NaN();
        card.breachIndex = breachIndexOf(card.samples, limit);
        // The snapshot is null when only alerts are at hand, and the card then has no supporting
        // metrics. The ledger leaves out panels that get rows of their own, while the stack
        // excludes none of them.
        if (m_in.snapshot) {
            card.supporting = supportingMetrics(*m_in.snapshot, breach.panel.id, ledger ? secondary : QSet<int>(),
                                                m_in.conditions, m_in.primaryText);
        }
        card.acknowledged = joined.acknowledged;
        card.attribution = attributionOf(joined);
        card.art = ds::EquipmentArt::resolve(breach.panel.title);
        if (!ledger)
            card.ornament = ds::EquipmentOrnaments::assetPath(card.art);
        card.badge = ledger ? u"CRITICAL"_s : u"ALARM"_s;
        card.stateWord = u"UNACKNOWLEDGED"_s;
        card.erupt = erupt;
        card.layout = ledger ? ds::AlarmCardLayout::split : ds::AlarmCardLayout::stacked;
        if (ledger) {
            card.onset = u"Onset "_s + KorvoFormats::clockTime(joined.startsAt);
            // Whatever kind isn't none counts, the fallback included.
            card.opensPanel = drillTo(m_in.dashboardUid, breach.panel.id).kind != AlarmBandOpen::Kind::none;
        }
        entry.open = drillTo(m_in.dashboardUid, breach.panel.id);
        entry.ackFingerprint = ackFor(joined);
        return entry;
    }

private:
    const AlarmBandInputs &m_in;
};

} // namespace

// Written out field by field for the sake of sameNumber, since a defaulted comparison would never
// find two rows without a limit equal. The defaulted comparisons of AlarmBandEntry and
// AlarmBandView end up here, so a new field must be added by hand or its changes go unnoticed.
bool operator==(const AlarmBandRow &a, const AlarmBandRow &b)
{
    return a.title == b.title && a.age == b.age && a.detail == b.detail && a.valueText == b.valueText
           && a.limitText == b.limitText && a.direction == b.direction && a.warning == b.warning && a.info == b.info
           && a.acknowledged == b.acknowledged && a.attribution == b.attribution && a.sparkline == b.sparkline
           && a.samples == b.samples && sameNumber(a.limitValue, b.limitValue) && a.breachIndex == b.breachIndex
           && a.layout == b.layout && a.statuses == b.statuses;
}

// Spelled out for the same NaN reason as the row's comparison, and likewise in need of each new
// field.
bool operator==(const AlarmBandCard &a, const AlarmBandCard &b)
{
    return a.equipment == b.equipment && a.metric == b.metric && a.valueText == b.valueText
           && a.limitText == b.limitText && a.sinceLine == b.sinceLine && a.direction == b.direction
           && a.samples == b.samples && sameNumber(a.limitValue, b.limitValue) && a.breachIndex == b.breachIndex
           && a.supporting == b.supporting && a.acknowledged == b.acknowledged && a.attribution == b.attribution
           && a.art == b.art && a.ornament == b.ornament && a.badge == b.badge && a.stateWord == b.stateWord
           && a.erupt == b.erupt && a.layout == b.layout && a.onset == b.onset && a.opensPanel == b.opensPanel;
}

// Key "p:7" gives "band-p:7" while current and "band-leaving-p:7" while playing out, so the two
// states never share a display key.
QString AlarmBandDisplayEntry::displayKey() const
{
    return (leaving ? u"band-leaving-"_s : u"band-"_s) + entry.key;
}

bool acknowledgeable(const Alert &alert)
{
    return !alert.acknowledged && alert.canAcknowledge();
}

// Joined alerts are recognized by fingerprint across all panel breaches, whatever their severity.
// Without that filter an alert could show both through its panel and as a notice.
QList<Alert> ledgerInfoAlerts(const QList<Alert> &alerts, const AlarmConditions &conditions,
                              const std::function<QList<Alert>(const QList<Alert> &)> &sort)
{
    QSet<QString> joined;
    for (const PanelBreach &b : conditions.panelBreaches) {
        if (b.joined)
            joined.insert(b.joined->fingerprint);
    }
    QList<Alert> info;
    for (const Alert &a : alerts) {
        if (a.severity == AlertSeverity::info && !joined.contains(a.fingerprint))
            info.append(a);
    }
    return sort(info);
}

QList<ds::SupportingMetric> supportingMetrics(const OverviewSnapshot &snapshot, int panelId, const QSet<int> &excluded,
                                              const AlarmConditions &conditions, const QColor &primaryText)
{
    const CcGroups groups = composeOverviewCached(snapshot.dashboard);
    // Points into *groups, so groups has to stay in scope for as long as home is used.
    const CcGroup *home = nullptr;
    for (const CcGroup &group : *groups) {
        for (const CcSlot &slot : group.tileSlots()) {
            const QList<Panel> panels = panelsOf(slot);
            if (std::any_of(panels.begin(), panels.end(), [panelId](const Panel &p) { return p.id == panelId; })) {
                home = &group;
                break;
            }
        }
        // The inner break only leaves the slots; this one keeps the first matching group from
        // being replaced by a later one.
        if (home)
            break;
    }
    if (!home)
        return {};
    // Only breaches with an alert count, so a panel in breach without one is listed but not
    // marked.
    QSet<int> alarmed;
    for (const PanelBreach &b : conditions.panelBreaches) {
        if (b.joined)
            alarmed.insert(b.panel.id);
    }
    QList<ds::SupportingMetric> metrics;
    for (const CcSlot &slot : home->tileSlots()) {
        for (const Panel &panel : panelsOf(slot)) {
            if (panel.id == panelId || excluded.contains(panel.id))
                continue;
            const PanelReading *reading = snapshot.readingOf(panel.id);
            // A panel without a reading is passed over and takes none of the three places.
            if (!reading)
                continue;
            ds::SupportingMetric metric;
            metric.label = panel.title.toUpper();
            metric.valueText = reading->text;
            metric.color = parsePanelColor(reading->color, primaryText);
            metric.inAlarm = alarmed.contains(panel.id);
            metrics.append(metric);
            if (metrics.size() == 3)
                return metrics;
        }
    }
    return metrics;
}

// Two unacknowledged entries and one notice give "2 unacknowledged · 1 notice"; zero notices add
// nothing.
QString ledgerSubtitle(int unacknowledged, int notices)
{
    QString subtitle = unacknowledged == 0 ? u"all acknowledged"_s
                                           : QString::number(unacknowledged) + u" unacknowledged"_s;
    if (notices > 0)
        subtitle += u" · "_s + QString::number(notices) + (notices == 1 ? u" notice"_s : u" notices"_s);
    return subtitle;
}

AlarmBandView AlarmBandState::build(const AlarmBandInputs &in)
{
    // With neither input there is nothing to compare. The state stays untouched, so this doesn't
    // use up the first build, and current still returns the view of the last full one.
    if (!in.snapshot && !in.alerts)
        return {};
    const bool ledger = in.layout == AlarmBandLayout::ledger;
    const AlarmConditions &c = in.conditions;

    const QList<PanelBreach> groupA = triageBreaches(withAlert(c.criticalPanelBreaches()));
    const QList<Alert> groupD = triageAlerts(c.criticalAlerts);
    const QList<PanelBreach> groupB = triageBreaches(withAlert(c.warningPanelBreaches()));
    const QList<Alert> groupG = triageAlerts(c.warningAlerts);
    const QList<Alert> groupI = ledger ? ledgerInfoAlerts(in.alerts.value_or(QList<Alert>()), c, triageAlerts)
                                       : QList<Alert>();

    // Panels that get a row below the card. The loop starts at 1 because groupA[0] becomes the
    // card itself.
    QSet<int> secondary;
    if (ledger) {
        for (qsizetype i = 1; i < groupA.size(); ++i)
            secondary.insert(groupA[i].panel.id);
        for (const PanelBreach &b : groupB)
            secondary.insert(b.panel.id);
    }

    const EntryBuilder builder(in);
    QList<AlarmBandEntry> entries;
    for (qsizetype i = 0; i < groupA.size(); ++i) {
        if (i == 0) {
            const int id = groupA[i].panel.id;
            // Erupts only on a change: a panel last seen at another level does, one already at
            // alarm or never seen before doesn't. The first build therefore never erupts.
            const bool erupt = m_previousHealth.contains(id) && m_previousHealth.value(id) != HealthLevel::alarm;
            entries.append(builder.panelCard(groupA[i], erupt, secondary));
        } else {
            entries.append(builder.panelRow(groupA[i], false));
        }
    }
    for (const Alert &a : groupD)
        entries.append(builder.alertRow(a, LedgerTier::critical));
    for (const PanelBreach &b : groupB)
        entries.append(builder.panelRow(b, true));
    for (const Alert &a : groupG)
        entries.append(builder.alertRow(a, LedgerTier::warning));
    for (const Alert &a : groupI)
        entries.append(builder.alertRow(a, LedgerTier::info));

    // Must come after the cards are built, or the eruption test would compare the new levels with
    // themselves. A panel absent from this snapshot keeps its earlier level.
    if (in.snapshot) {
        for (const OverviewPanelReading &r : in.snapshot->readings)
            m_previousHealth.insert(r.panelId, r.reading.health);
    }

    QSet<QString> keys;
    for (const AlarmBandEntry &e : entries)
        keys.insert(e.key);
    // A key of the last build that is missing now starts to leave, with its entry taken from
    // m_last, which is why m_last is refilled only afterwards. The first build and builds without
    // animations drop the leaving entries at once.
    if (!m_firstBuild && !in.animationsDisabled) {
        for (const QString &key : std::as_const(m_previousKeys)) {
            if (!keys.contains(key) && m_last.contains(key) && !m_leaving.contains(key))
                m_leaving.insert(key, m_last.value(key));
        }
        // An entry that has come back stops leaving, otherwise it would be displayed twice.
        for (const QString &key : keys)
            m_leaving.remove(key);
    } else {
        m_leaving.clear();
    }
    m_previousKeys = keys;
    m_firstBuild = false;
    m_last.clear();
    // The position is stored with the entry so that viewOf can put it back there if it leaves in
    // the next build.
    for (qsizetype i = 0; i < entries.size(); ++i)
        m_last.insert(entries[i].key, Record{entries[i], i});

    m_shape = Shape{in.layout, in.large, entries, int(groupA.size() + groupD.size()),
                    int(groupB.size() + groupG.size()), int(groupI.size())};
    return viewOf(*m_shape);
}

// Takes the entry's plain key, not its displayKey. The stored shape isn't changed, so a following
// call of current gives the same build without this entry; an unknown key returns false.
bool AlarmBandState::leavingDone(const QString &key)
{
    return m_leaving.remove(key) > 0;
}

AlarmBandView AlarmBandState::current() const
{
    return m_shape ? viewOf(*m_shape) : AlarmBandView{};
}

AlarmBandView AlarmBandState::viewOf(const Shape &shape) const
{
    AlarmBandView view;
    if (shape.entries.isEmpty() && m_leaving.isEmpty())
        return view;
    view.empty = false;
    for (const AlarmBandEntry &e : shape.entries)
        view.display.append(AlarmBandDisplayEntry{e, false});
    // A QHash has no fixed order, so the records are sorted by old position, then by key for
    // entries that left in different builds from the same position.
    QList<Record> leaving = m_leaving.values();
    std::stable_sort(leaving.begin(), leaving.end(), [](const Record &a, const Record &b) {
        return a.index != b.index ? a.index < b.index : a.entry.key < b.entry.key;
    });
    // Inserting in ascending order restores the old places. If a, b, c, d becomes b, d, then a
    // goes in at 0 and c at 2, giving a, b, c, d again. The min keeps a position past the end of a
    // shorter list within range.
    for (const Record &r : leaving)
        view.display.insert(std::min(r.index, view.display.size()), AlarmBandDisplayEntry{r.entry, true});

    // Leaving entries are displayed but not counted, so the count can be 0 while the band isn't
    // empty.
    view.count = int(shape.entries.size());
    view.criticalTone = shape.critical > 0;
    view.criticalCount = shape.critical;
    view.warningCount = shape.warning;
    if (shape.layout == AlarmBandLayout::ledger) {
        // Info entries are included, so an unacknowledged notice adds to both numbers of the
        // subtitle.
        const int unacknowledged = int(std::count_if(shape.entries.begin(), shape.entries.end(),
                                                     [](const AlarmBandEntry &e) { return !e.acknowledged; }));
        view.subtitle = ledgerSubtitle(unacknowledged, shape.notices);
        // Looks at the displayed entries, not just this build's, so the two columns stay until the
        // last card or row has played out.
        const bool anyCard = std::any_of(view.display.begin(), view.display.end(),
                                         [](const AlarmBandDisplayEntry &d) { return d.entry.card; });
        const bool anyOther = std::any_of(view.display.begin(), view.display.end(),
                                          [](const AlarmBandDisplayEntry &d) { return !d.entry.card; });
        view.twoColumns = shape.large && anyCard && anyOther;
    } else {
        view.stackTitle = u"ACTIVE ALARMS ("_s + QString::number(view.count) + u")"_s;
        view.split = shape.critical > 0 && shape.warning > 0;
    }
    return view;
}

} // namespace korvo

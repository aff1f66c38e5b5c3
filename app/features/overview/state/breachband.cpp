/*
 * Turns the alarm conditions into the band's display list in two stages: a stateless plan picks
 * which breaches are listed, hidden or promoted, then the state object formats them and compares
 * their keys with its previous build. An entry that was listed before and is gone now stays as a
 * leaving entry, with its last fields and position, until finishLeaving drops it or the breach
 * returns. Builds must therefore run in sequence on one state object, and a finished exit shows
 * only after the next build.
 */
#include "features/overview/state/breachband.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace breachbandtexts {

QString spokenTitle(int count) { return QStringLiteral("Threshold breaches, ") + QString::number(count); }

QString disclosure(bool expanded, int hidden)
{
    if (expanded)
        return QStringLiteral("SHOW FEWER");
    return QStringLiteral("SHOW ") + QString::number(hidden) + QStringLiteral(" MORE");
}

} // namespace breachbandtexts

namespace {

QList<double> lastSamples(const QList<double> &samples, qsizetype count)
{
    if (samples.size() <= count)
        return samples;
    // Drops from the front, since the newest samples are at the end: with 100 samples and a count
    // of 60, mid(40) is returned.
    return samples.mid(samples.size() - count);
}

// Rows and the card share this and differ in the limit they pass. Without a limit, the limit text,
// limit value and breach index stay unset.
BreachEntryFields fieldsOf(const PanelBreach &breach, const std::optional<BreachInfo> &limit)
{
    const PanelReading &reading = breach.reading;
    BreachEntryFields f;
    f.panelId = breach.panel.id;
    f.equipment = breach.panel.title.isEmpty() ? breachbandtexts::equipment() : breach.panel.title;
    f.valueText = reading.comparedValueText(limit ? std::optional<double>(limit->value) : std::nullopt);
    if (limit)
        f.limitText = reading.comparedLimitText(limit->value);
    f.direction = breachDirection(reading, limit);
    f.warning = !breach.critical;
    f.samples = lastSamples(reading.samples, kBreachSparkSamples);
    if (limit) {
        f.limitValue = limit->value;
        // The index must refer to the trimmed list the entry draws, so it is worked out from
        // f.samples and not from reading.samples.
        f.breachIndex = breachIndexFor(f.samples, *limit);
    }
    return f;
}

} // namespace

BreachEntryFields breachRowOf(const PanelBreach &breach) { return fieldsOf(breach, boundaryInfoFor(breach.reading)); }

BreachEntryFields promotedCardOf(const PanelBreach &breach)
{
    BreachEntryFields f = fieldsOf(breach, breachInfoFor(breach.reading));
    if (!f.limitText)
        f.limitText = breachbandtexts::noValue();
    // Resolved from the panel's own title, so the "Equipment" fallback in f.equipment plays no
    // part in choosing the art.
    f.art = ds::EquipmentArt::resolve(breach.panel.title);
    f.ornament = QUrl(ds::EquipmentOrnaments::assetPath(f.art));
    return f;
}

QString breachKey(int panelId) { return QStringLiteral("breach-") + QString::number(panelId); }

BreachBandPlan planBreachBand(const AlarmConditions &conditions, bool expanded)
{
    BreachBandPlan plan;
    for (const PanelBreach &b : conditions.unmatchedPanelBreaches())
        (b.critical ? plan.critical : plan.warning).append(b);
    const QList<PanelBreach> criticalBreaches = conditions.criticalPanelBreaches();
    // A critical breach joined to an alert, or any entry in criticalAlerts, rules out a promotion.
    // A critical breach without an alert does not count here, because it belongs to this band.
    const bool alarmBandHasCritical =
        std::any_of(criticalBreaches.cbegin(), criticalBreaches.cend(), [](const PanelBreach &b) { return b.joined.has_value(); })
        || !conditions.criticalAlerts.isEmpty();
    if (!alarmBandHasCritical && !plan.critical.isEmpty())
        plan.promotedPanel = plan.critical.first().panel.id;
    const int warnings = int(plan.warning.size());
    // Five warnings while collapsed give 5 - 3 = 2 hidden and three shown. With two warnings, max
    // keeps the count at 0 instead of -1.
    plan.hidden = expanded ? 0 : std::max(0, warnings - kCollapsedWarnings);
    plan.shown = plan.critical;
    plan.shown.append(plan.warning.mid(0, warnings - plan.hidden));
    // Nothing is hidden once expanded, so the second test is what keeps the control available for
    // folding the list again.
    plan.disclosure = plan.hidden > 0 || (expanded && warnings > kCollapsedWarnings);
    return plan;
}

BreachBandView BreachBandState::build(const AlarmConditions &conditions, bool haveInput, bool animate)
{
    BreachBandView view;
    view.expanded = m_expanded;
    // Returns before any remembered key or record is touched, so a gap in the input neither makes
    // entries leave nor uses up the first build.
    if (!haveInput)
        return view;

    const BreachBandPlan plan = planBreachBand(conditions, m_expanded);
    QStringList keys;
    QHash<QString, Record> entries;
    QList<BreachBandEntry> built;
    for (const PanelBreach &b : plan.shown) {
        // The id alone is not enough when a dashboard repeats it: a warning under the promoted id
        // must not become a card. Critical breaches come first in the list, so the critical entry
        // is also the one kept below.
        const bool card = plan.promotedPanel == b.panel.id && b.critical;
        BreachBandEntry entry;
        entry.entryKey = breachKey(b.panel.id);
        entry.card = card;
        entry.fields = card ? promotedCardOf(b) : breachRowOf(b);
        if (keys.contains(entry.entryKey))
            continue; // one entry per panel, even if a dashboard repeats an id
        // The size before the append is this entry's place in the display order, needed later to
        // put it back there while it leaves.
        entries.insert(entry.entryKey, Record{card, entry.fields, int(built.size())});
        keys.append(entry.entryKey);
        built.append(entry);
    }

    if (!m_firstBuild && animate) {
        QSet<QString> hiddenKeys;
        // Folded warnings are still in breach. Without this set, collapsing the list would play
        // them out as if they had ended. With five warnings and two hidden, i takes 3 and 4.
        for (qsizetype i = plan.warning.size() - plan.hidden; i < plan.warning.size(); ++i)
            hiddenKeys.insert(breachKey(plan.warning.at(i).panel.id));
        for (const QString &key : std::as_const(m_previousKeys)) {
            if (keys.contains(key) || hiddenKeys.contains(key) || m_leaving.contains(key))
                continue;
            const auto last = m_last.constFind(key);
            if (last != m_last.cend())
                m_leaving.insert(key, *last);
        }
    } else {
        m_leaving.clear();
    }
    // A breach that came back is live again, so its leaving copy goes; otherwise the panel would
    // be listed twice.
    for (const QString &key : std::as_const(keys))
        m_leaving.remove(key);
    m_previousKeys = keys;
    m_firstBuild = false;
    m_last = entries;

    view.unwatched = plan.unwatched();
    view.hidden = plan.hidden;
    view.disclosure = plan.disclosure;
    // No unwatched breach is not enough to call the band empty: the last entries must play out
    // first.
    if (plan.unwatched() == 0 && m_leaving.isEmpty())
        return view;
    view.empty = false;

    QList<std::pair<QString, Record>> leaving;
    for (auto it = m_leaving.cbegin(); it != m_leaving.cend(); ++it)
        leaving.append({it.key(), it.value()});
    // Inserting in ascending order of index keeps a later insertion from pushing an earlier one
    // off its place. The hash gives no fixed order, so equal indexes are settled by key.
    std::stable_sort(leaving.begin(), leaving.end(), [](const auto &a, const auto &b) {
        return a.second.index != b.second.index ? a.second.index < b.second.index : a.first < b.first;
    });
    QList<BreachBandEntry> display = built;
    for (const auto &[key, record] : leaving) {
        BreachBandEntry entry;
        entry.entryKey = key;
        entry.card = record.card;
        entry.leaving = true;
        entry.fields = record.fields;
        // The list may be shorter than when the index was recorded: index 4 with two entries
        // present is clamped to 2, which appends.
        display.insert(std::min<qsizetype>(record.index, display.size()), entry);
    }
    for (BreachBandEntry &entry : display) {
        entry.key = QStringLiteral("band-") + (entry.leaving ? QStringLiteral("leaving-") : QString()) + entry.entryKey;
        (entry.card ? view.cards : view.rows).append(entry);
    }
    return view;
}

// False when there was nothing to remove, as when the breach returned before its exit finished.
bool BreachBandState::finishLeaving(const QString &entryKey) { return m_leaving.remove(entryKey) > 0; }

QStringList BreachBandState::leavingKeys() const
{
    QStringList keys = m_leaving.keys();
    keys.sort();
    return keys;
}

} // namespace korvo

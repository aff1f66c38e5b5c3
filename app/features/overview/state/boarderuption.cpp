/*
 * Builds the view of an erupted board cell: one card for a panel breach, and rows for the other
 * critical breaches and alerts. eruptionCellOf fills the card from the breach's reading and its
 * joined alert, if there is one, and leaves the rows to compactRow and alertRow. Nothing is stored
 * here: the levels that tell whether a card erupts are in a map the caller owns, which
 * eruptionCellOf reads first and then updates.
 */
#include "features/overview/state/boarderuption.h"

#include "design_system/formats/korvoformats.h"

#include <chrono>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString dash = u"—"_s;

// An invalid time at either end gives zero, and so does a start later than now, so an age is never
// negative.
ds::KorvoFormats::Duration since(const QDateTime &start, const QDateTime &now)
{
    if (!start.isValid() || !now.isValid())
        return ds::KorvoFormats::Duration(0);
    return std::chrono::duration_cast<ds::KorvoFormats::Duration>(
        std::chrono::milliseconds(std::max<qint64>(0, start.msecsTo(now))));
}

// Acknowledgement and its attribution come from the alert itself.
void takeAcknowledgement(const Alert &alert, bool &acknowledged, QString &line)
{
    acknowledged = alert.acknowledged;
    // The line is emptied when nobody has acknowledged, so no earlier text is left in it.
    line = alert.acknowledged ? ds::KorvoFormats::ackAttribution(alert.ackAt, alert.ackBy) : QString();
}

// An alert has no panel reading to draw on, so value and limit are dashes and the trend is left
// unset.
EruptionRow alertRow(const Alert &alert, const QDateTime &now)
{
    EruptionRow row;
    row.kind = EruptionRow::Kind::alarm;
    row.key = u"alert-"_s + alert.fingerprint;
    row.title = alert.alertname;
    row.valueText = dash;
    row.limitText = dash;
    row.direction = ds::BreachDirection::above;
    row.age = ds::KorvoFormats::durationWord(since(alert.startsAt, now));
    takeAcknowledgement(alert, row.acknowledged, row.ackText);
    return row;
}

// A joined alert decides the form. With one, the row is an alarm with an age and acknowledgement
// but no trend; without one, it is a breach with a trend and limit line but no age, since no start
// is known.
EruptionRow compactRow(const PanelBreach &breach, const QDateTime &now)
{
    EruptionRow row;
    row.key = u"breach-%1"_s.arg(breach.panel.id);
    row.title = eruptionEquipmentName(breach.panel);
    const PanelReading &reading = breach.reading;
    if (breach.joined) {
        const std::optional<BreachInfo> limit = breachInfoFor(reading);
        row.kind = EruptionRow::Kind::alarm;
        row.valueText = reading.comparedValueText(limit ? std::optional<double>(limit->value) : std::nullopt);
        row.limitText = limit ? reading.comparedLimitText(limit->value) : dash;
        row.direction = breachDirection(reading, limit);
        row.age = ds::KorvoFormats::durationWord(since(breach.joined->startsAt, now));
        takeAcknowledgement(*breach.joined, row.acknowledged, row.ackText);
        return row;
    }
    const std::optional<BreachInfo> limit = boundaryInfoFor(reading);
    row.kind = EruptionRow::Kind::breach;
    row.valueText = reading.comparedValueText(limit ? std::optional<double>(limit->value) : std::nullopt);
    if (limit)
        row.limitText = reading.comparedLimitText(limit->value);
    row.direction = breachDirection(reading, limit);
    row.trend = eruptionSamples(reading.samples);
    row.limitValue = limit ? limit->value : std::numeric_limits<double>::quiet_NaN();
    // Searched in the trimmed trend rather than the full samples, so that the index fits the
    // points the row holds.
    if (limit)
        row.breachIndex = breachIndexFor(row.trend, *limit);
    return row;
}

} // namespace

// The size check is needed because QList::last(n) requires at least n items.
QList<double> eruptionSamples(const QList<double> &samples)
{
    return samples.size() > eruption::maxSamples ? samples.last(eruption::maxSamples) : samples;
}

QString eruptionEquipmentName(const Panel &panel)
{
    return panel.title.isEmpty() ? u"Equipment"_s : panel.title;
}

// Picks other panels of the group that belong to the same equipment, compared by id. The result is
// empty when the panel has no equipment or the snapshot is null, and panels without a reading are
// skipped.
QList<ds::SupportingMetric> eruptionSupporting(const Panel &panel, const CcGroup &group,
                                               const OverviewSnapshot *snapshot, const QColor &primaryText)
{
    QList<ds::SupportingMetric> metrics;
    const std::optional<EquipmentRef> equipment = equipmentOf(panel);
    if (!equipment || !snapshot)
        return metrics;
    for (const CcSlot &slot : group.tileSlots()) {
        for (const Panel &other : panelsOf(slot)) {
            // Checked before each panel, so the limit also ends the walk over the remaining slots.
            if (metrics.size() >= eruption::maxSupporting)
                return metrics;
            if (other.id == panel.id)
                continue;
            const std::optional<EquipmentRef> ref = equipmentOf(other);
            const PanelReading *reading = snapshot->readingOf(other.id);
            if (!ref || ref->id != equipment->id || !reading)
                continue;
            ds::SupportingMetric metric;
            metric.label = other.title;
            metric.valueText = reading->text;
            metric.color = parsePanelColor(reading->color, primaryText);
            // Taken from the reading's own health, so a panel can be marked without an alert being
            // joined to it.
            metric.inAlarm = reading->health == HealthLevel::alarm;
            metrics.append(metric);
        }
    }
    return metrics;
}

// previousLevels is read and written, so the caller must pass the same map each time. The breach
// may lack an alert, which then shows as a dash for the start and other badge and state texts.
EruptionCellView eruptionCellOf(const PanelBreach &breach, const CcGroup &group, const AlarmConditions &conditions,
                                const OverviewSnapshot *snapshot, const QDateTime &now, const QColor &primaryText,
                                QHash<int, HealthLevel> &previousLevels)
{
    EruptionCellView view;
    EruptionCard &card = view.card;
    const Panel &panel = breach.panel;
    const PanelReading &reading = breach.reading;
    const std::optional<BreachInfo> limit = breachInfoFor(reading);

    card.equipment = eruptionEquipmentName(panel);
    card.valueText = reading.comparedValueText(limit ? std::optional<double>(limit->value) : std::nullopt);
    card.limitText = limit ? reading.comparedLimitText(limit->value) : dash;
    card.sinceText = breach.joined ? ds::KorvoFormats::sinceLine(breach.joined->startsAt, now) : dash;
    card.direction = breachDirection(reading, limit);
    card.trend = eruptionSamples(reading.samples);
    card.limitValue = limit ? limit->value : std::numeric_limits<double>::quiet_NaN();
    if (limit)
        card.breachIndex = breachIndexFor(card.trend, *limit);
    card.supporting = eruptionSupporting(panel, group, snapshot, primaryText);
    if (breach.joined)
        takeAcknowledgement(*breach.joined, card.acknowledged, card.ackLine);
    card.badge = breach.joined ? u"ALARM"_s : u"BREACH"_s;
    card.stateLabel = breach.joined ? u"UNACKNOWLEDGED"_s : u"NO ALERT RULE"_s;
    card.art = ds::EquipmentArt::resolve(panel.title);

    const auto seen = previousLevels.constFind(panel.id);
    // Has to be worked out before the inserts below, which overwrite the old level and can
    // invalidate the iterator. A panel not yet in the map doesn't erupt.
    card.erupt = seen != previousLevels.cend() && *seen != HealthLevel::alarm;
    if (snapshot) {
        // Stores the levels of all panels in the snapshot, not just this one. A second call with
        // the same map and snapshot finds a panel at alarm already there and doesn't erupt it
        // again.
        for (const OverviewPanelReading &r : snapshot->readings)
            previousLevels.insert(r.panelId, r.reading.health);
    }

    // The panel on the card is left out so that it isn't listed twice. Breaches without an alert
    // are kept, and the rows follow the order of the conditions, breaches before alerts.
    for (const PanelBreach &other : conditions.criticalPanelBreaches()) {
        if (other.panel.id != panel.id)
            view.rows.append(compactRow(other, now));
    }
    for (const Alert &alert : conditions.criticalAlerts)
        view.rows.append(alertRow(alert, now));
    return view;
}

} // namespace korvo

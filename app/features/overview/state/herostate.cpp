/*
 * Derives what the hero shows from the overview snapshot, the connectivity, the alarm conditions
 * and the active alerts: its state, its timeline of samples and its three stats. The builders take
 * all their input as arguments; the providers and the timeline notifier only watch the sources and
 * pass the values on. Connectivity has three states here, and only a known "down" counts as
 * offline. Counts are held back until at least one panel has settled, except that standing
 * critical conditions show at once.
 */
#include "features/overview/state/herostate.h"

#include "core/connectivity/connectivityproviders.h"
#include "data/alerts/activealertsprovider.h"
#include "design_system/formats/korvoformats.h"

#include <algorithm>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

bool noDataYet(const OverviewSnapshot *snapshot)
{
    // An overview with no panels (total 0) is not waiting, as nothing will ever settle there.
    return !snapshot || (snapshot->total >= 1 && snapshot->settled == 0);
}

QList<Alert> alertsNow(Ref &ref)
{
    const AsyncValue<QList<Alert>> alerts = ref.watch(activeAlertsProvider);
    const QList<Alert> *list = alerts.valueOrNull();
    // Alerts still loading or failed without a value read as an empty list, the same as none
    // firing.
    return list ? *list : QList<Alert>{};
}

std::optional<bool> onlineNow(Ref &ref)
{
    const AsyncValue<bool> online = ref.watch(onlineStatusProvider);
    const bool *value = online.valueOrNull();
    // An unknown connection stays none rather than false, so it does not put the hero offline.
    return value ? std::optional<bool>(*value) : std::nullopt;
}

QString heroCounted(int n, const QString &one, const QString &many)
{
    return QString::number(n) + u' ' + (n == 1 ? one : many);
}

} // namespace

std::optional<QString> worstAlarmLabel(const AlarmConditions &conditions, const QList<Alert> &alerts)
{
    // The label falls back in steps: the first critical alert in list order, then the first
    // critical breach whose panel has a title, then a general text if anything critical stands.
    // With nothing critical there is no label.
    for (const Alert &alert : alerts) {
        if (alert.severity == AlertSeverity::critical)
            return alert.alertname;
    }
    for (const PanelBreach &breach : conditions.panelBreaches) {
        if (breach.critical && !breach.panel.title.isEmpty())
            return breach.panel.title;
    }
    if (conditions.critical() < 1)
        return std::nullopt;
    return u"Equipment alarm"_s;
}

ds::LumoHeroState overviewHeroState(const OverviewSnapshot *snapshot, std::optional<bool> online,
                                    const AlarmConditions &conditions, const QList<Alert> &alerts)
{
    const bool offline = online.has_value() && !*online;
    // Without a snapshot there are no readings to count, so offline shows zeros even if alerts
    // stand.
    if (!snapshot) {
        if (offline)
            return ds::LumoHeroOffline{0, 0, 0};
        return ds::LumoHeroLoading{};
    }
    const int critical = conditions.critical();
    const int warning = conditions.warning();
    const int healthy = snapshot->plantHealth.healthy;
    // Critical conditions and a lost connection both pass this check, so neither is hidden behind
    // "no data"; warnings alone do not. That is why noDataYet is not enough here.
    if (snapshot->total >= 1 && snapshot->settled == 0 && !offline && critical == 0)
        return ds::LumoHeroNoData{};
    // Offline is tested before staleness, so a stale snapshot on a lost connection shows as
    // offline.
    if (offline)
        return ds::LumoHeroOffline{healthy, warning, critical};
    if (!snapshot->isStale) {
        // A healthy verdict needs every panel heard from: 7 healthy with one still pending gives
        // no data. A warning or critical condition is shown regardless, since later readings
        // cannot make it untrue that something stands.
        const bool wouldReadHealthy = critical == 0 && warning == 0 && healthy > 0;
        if (wouldReadHealthy && (!snapshot->failedPanels.isEmpty() || !snapshot->pendingPanels.isEmpty()))
            return ds::LumoHeroNoData{};
        // fromCounts takes critical first, while the offline and stale states take healthy,
        // warning, critical. All are int, so a mix-up would compile.
        return ds::LumoHeroState::fromCounts(critical, healthy, warning, worstAlarmLabel(conditions, alerts));
    }
    return ds::LumoHeroStale{ds::KorvoFormats::clockTime(snapshot->staleTimestamp), healthy, warning, critical};
}

const Provider<ds::LumoHeroState> overviewHeroStateProvider(u"overviewHeroStateProvider"_s, [](Ref &ref) {
    const std::optional<OverviewSnapshot> snapshot = ref.watch(overviewSnapshotProvider);
    const std::optional<bool> online = onlineNow(ref);
    const AlarmConditions conditions = ref.watch(alarmConditionsProvider);
    // The pointer refers to the local snapshot, which outlives the call.
    return overviewHeroState(snapshot ? &*snapshot : nullptr, online, conditions, alertsNow(ref));
});

QList<ds::HealthSample> healthSamplesOf(const QList<Alert> &alerts)
{
    QList<ds::HealthSample> samples;
    for (const Alert &alert : alerts) {
        if (alert.severity == AlertSeverity::info)
            continue;
        samples.append({alert.startsAt, alert.severity == AlertSeverity::critical ? ds::HealthSampleLevel::alarm
                                                                                  : ds::HealthSampleLevel::warning});
    }
    // The oldest onset comes first, and samples with equal times keep the alert order.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const ds::HealthSample &a, const ds::HealthSample &b) { return a.time < b.time; });
    return samples;
}

ds::HealthSampleSeries OverviewHealthTimeline::build()
{
    Ref r = ref();
    const QList<ds::HealthSample> samples = healthSamplesOf(alertsNow(r));
    // This span looks into m_last without owning the samples, so it must not be read after m_last
    // is assigned below.
    const std::span<const ds::HealthSample> last = m_last.samples();
    if (m_last.count() == 0 && samples.isEmpty())
        return m_last;
    // The series is replaced only when a sample differs in content or number, so an alert update
    // that changes neither time nor level returns the held series.
    if (!std::equal(last.begin(), last.end(), samples.begin(), samples.end()))
        m_last = ds::HealthSampleSeries(samples);
    return m_last;
}

const NotifierProvider<OverviewHealthTimeline> overviewHealthTimelineProvider(u"overviewHealthTimelineProvider"_s);

CriticalSplit criticalSplitOf(const AlarmConditions &conditions)
{
    CriticalSplit split;
    for (const PanelBreach &breach : conditions.panelBreaches) {
        if (!breach.critical)
            continue;
        // A joined breach already stands for its alert and counts as an alarm. The unjoined
        // critical alerts are added after the loop: two critical breaches, one of them joined,
        // plus one such alert give 2 alarms and 1 breach.
        if (breach.joined)
            ++split.alarms;
        else
            ++split.breaches;
    }
    split.alarms += int(conditions.criticalAlerts.size());
    return split;
}

QString HeroStat::spoken() const
{
    // Reads for example "ASSETS ONLINE: 11 / 12, reporting fresh data"; the suffix brings its own
    // spacing.
    QString text = label + u": "_s + value + suffix.value_or(QString());
    if (caption)
        text += u", "_s + *caption;
    return text;
}

HeroStat HeroStat::withTapHint(QString hint) const
{
    HeroStat copy = *this;
    copy.tapHint = std::move(hint);
    return copy;
}

QList<HeroStat> heroStatsOf(const AlarmConditions &conditions, const OverviewSnapshot *snapshot,
                            const ds::FernloColors &colors)
{
    const bool waiting = noDataYet(snapshot);
    const int n = conditions.critical();

    HeroStat critical;
    critical.label = u"CRITICAL CONDITIONS"_s;
    critical.emphasized = true;
    // The dash is only for a zero that cannot be trusted yet; a critical count above 0 shows even
    // while waiting.
    critical.value = waiting && n == 0 ? u"—"_s : QString::number(n);
    // The critical colour is kept for conditions with something unacknowledged; once all are
    // acknowledged the number takes the warning colour.
    critical.color = n > 0 ? (conditions.unackedCritical ? colors.criticalText : colors.warningText) : colors.textPrimary;
    if (n > 0) {
        const CriticalSplit split = criticalSplitOf(conditions);
        critical.caption = heroCounted(split.alarms, u"alarm"_s, u"alarms"_s) + u" · "_s
                           + heroCounted(split.breaches, u"breach"_s, u"breaches"_s);
    } else if (!waiting) {
        critical.caption = u"Nothing standing"_s;
    }

    HeroStat unwatched;
    unwatched.label = u"UNWATCHED"_s;
    unwatched.icon = char16_t(0xE05A);
    unwatched.color = colors.textPrimary;
    if (waiting) {
        unwatched.value = u"—"_s;
    } else {
        const qsizetype count = conditions.unmatchedPanelBreaches().size();
        unwatched.value = QString::number(count);
        unwatched.caption = count == 0 ? u"none breaching"_s : u"no alert rule"_s;
    }

    HeroStat assets;
    assets.label = u"ASSETS ONLINE"_s;
    assets.icon = char16_t(0xE1AE);
    assets.color = colors.textPrimary;
    if (waiting) {
        assets.value = u"—"_s;
    } else {
        // Reading the snapshot is allowed here because noDataYet is true for a null one, so this
        // branch always has it.
        assets.value = QString::number(snapshot->reporting);
        assets.suffix = u" / "_s + QString::number(snapshot->total);
        assets.caption = u"reporting fresh data"_s;
    }
    return {critical, unwatched, assets};
}

QList<HeroStat> heroStatsWithTaps(const AlarmConditions &conditions, const OverviewSnapshot *snapshot,
                                  const ds::FernloColors &colors)
{
    const QList<HeroStat> stats = heroStatsOf(conditions, snapshot, colors);
    // Hints are attached by position, so this depends on heroStatsOf returning critical, unwatched
    // and assets in that order.
    return {stats[0].withTapHint(u"Shows the critical alarms"_s),
            stats[1].withTapHint(u"Shows the readings outside their limits with no alert rule"_s),
            stats[2].withTapHint(u"Shows plant health details"_s)};
}

} // namespace korvo

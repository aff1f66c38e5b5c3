/*
 * Turns the simulated plant's readings into alerts by comparing them with a fixed table of rules.
 * tick() takes one time for the whole pass and keeps no record of its own: the store's standing
 * alerts tell it whether to raise or resolve.
 */
#include "demoalertsimulation.h"

#include "demosite.h"
#include "simulatedplant.h"

namespace korvo::dev {
using namespace Qt::StringLiterals;

// standingFor() finds an alert by rule name and equipment, so that pair must differ between rules.
// Units start with a space because the summary joins them straight to the number.
const QList<DemoAlertRule> &demoAlertRules()
{
    static const QList<DemoAlertRule> rules{
        {{u"Raw water flow high"_s, u"warning"_s, u"Raw water flow"_s, u"Intake"_s, QString::fromLatin1(demoOverviewUid), 1},
         u"intake.flow"_s, 455, true, 7, u" m³/h"_s},
        {{u"P1 motor speed high"_s, u"warning"_s, u"P1 motor speed"_s, u"Intake pump P1"_s, QString::fromLatin1(demoOverviewUid), 4},
         u"intake.p1.speed"_s, 84, true, 1, u" %"_s},
        {{u"Filtered turbidity high"_s, u"critical"_s, u"Filtered water turbidity"_s, u"Filters"_s, QString::fromLatin1(demoOverviewUid), 5},
         u"filtered.turbidity"_s, 0.2, true, 0.01, u" NTU"_s},
        {{u"Chlorine residual low"_s, u"warning"_s, u"Free chlorine residual"_s, u"Chlorine dosing"_s, QString::fromLatin1(demoOverviewUid), 6},
         u"dosing.chlorine"_s, 0.72, false, 0.02, u" mg/L"_s},
        {{u"Filter 1 differential pressure high"_s, u"critical"_s, u"Filter 1 differential pressure"_s, u"Filter 1"_s,
          QString::fromLatin1(demoOverviewUid), 7},
         u"filter.f1.dp"_s, 0.32, true, 0.01, u" bar"_s},
        {{u"Clear-water reservoir low"_s, u"warning"_s, u"Clear-water reservoir"_s, u"Clear-water reservoir"_s,
          QString::fromLatin1(demoOverviewUid), 8},
         u"reservoir.level"_s, 55, false, 1.5, u" %"_s},
        {{u"Network pressure low"_s, u"critical"_s, u"Network pressure"_s, u"Distribution"_s, QString::fromLatin1(demoOverviewUid), 9},
         u"distribution.pressure"_s, 4.8, false, 0.05, u" bar"_s},
    };
    return rules;
}

DemoAlertSimulation::DemoAlertSimulation(DemoAlertStore &store, TimerFactory &timers, qint64 tickMs)
    : m_store(store)
{
    // Runs before the constructor returns, so a listener connected to the store later does not
    // hear of these first alerts.
    tick();
    // The callback holds `this`, so the object must stay at its address while the timer runs.
    m_timer = timers.repeating(tickMs, [this] { tick(); });
}

void DemoAlertSimulation::tick()
{
    const QDateTime now = m_store.clock().nowUtc();
    for (const QString &slug : demoSiteSlugs()) {
        for (const DemoAlertRule &rule : demoAlertRules()) {
            const double value = simulatedValue(slug, rule.tag, now.toMSecsSinceEpoch());
            const bool breached = rule.above ? value > rule.limit : value < rule.limit;
            // Between the two thresholds nothing changes. With limit 455 and margin 7, an alert is
            // raised above 455 and resolved below 448; a reading of 450 does neither.
            const bool clear = rule.above ? value < rule.limit - rule.margin : value > rule.limit + rule.margin;
            const std::optional<DemoAlert> standing = m_store.standingFor(slug, rule.spec.rule, rule.spec.equipment);
            if (breached && !standing) {
                DemoAlertSpec spec = rule.spec;
                // Gives, for example, "Raw water flow at 460 m³/h, above the limit of 455 m³/h".
                // Passing all the arguments in one call keeps the percent sign of a unit from
                // being read as a placeholder.
                spec.summary = u"%1 at %2%3, %4 the limit of %5%3"_s.arg(rule.spec.summary, QString::number(value),
                                                                         rule.unit, rule.above ? u"above"_s : u"below"_s,
                                                                         QString::number(rule.limit));
                m_store.raise(slug, spec);
            } else if (clear && standing) {
                m_store.resolve(standing->id);
            }
        }
    }
}

} // namespace korvo::dev

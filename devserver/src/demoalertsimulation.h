#pragma once
// The live side of the demo sites' alerts: every tick it reads each alert
// rule's tag from the simulated plant (simulatedplant.h) and raises an alert
// in the store when the reading crosses the rule's limit, and resolves it
// once the reading is back past the limit by the rule's margin (so noise at
// the limit does not flap it). The rules watch the plant overview's panels.

#include "core/kernel/clock.h"
#include "demoalerts.h"

#include <QList>
#include <QString>

namespace korvo::dev {

struct DemoAlertRule {
    DemoAlertSpec spec;  // summary: the reading's name
    QString tag;
    double limit = 0;
    bool above = true;   // fires above the limit (else below)
    double margin = 0;   // how far back it must come to resolve
    QString unit;
};

// The rules every demo site runs.
[[nodiscard]] const QList<DemoAlertRule> &demoAlertRules();

class DemoAlertSimulation {
public:
    static constexpr qint64 defaultTickMs = 15'000;

    // Evaluates once at once, then every `tickMs`. `store` and `timers` must outlive it.
    DemoAlertSimulation(DemoAlertStore &store, TimerFactory &timers = defaultTimerFactory(),
                        qint64 tickMs = defaultTickMs);

    // One evaluation of every rule at every demo site at the store's time.
    void tick();

private:
    DemoAlertStore &m_store;
    TimerHandle m_timer;
};

} // namespace korvo::dev

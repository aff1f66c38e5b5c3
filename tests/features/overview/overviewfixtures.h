#pragma once
// Small overview values for the overview state's tests: panels, readings,
// snapshots, groups and alerts.

#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewcomposition.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "data/alerts/alert.h"

#include <QMap>

namespace korvo::ovfx {

inline const QString uid = QStringLiteral("plant-overview");

inline Panel panel(int id, const QString &title, const QString &type = QStringLiteral("stat"))
{
    Panel p;
    p.type = type;
    p.id = id;
    p.title = title;
    p.gridPos.y = id;
    return p;
}

// A reading at the level; with `limit`, thresholds that put it there (a
// green base and a red step at the limit, or a red base under a green step).
inline PanelReading reading(HealthLevel health, double value = 1, std::optional<double> limit = std::nullopt,
                            bool lowAlarm = false)
{
    PanelReading r;
    r.value = value;
    r.text = QString::number(value) + QStringLiteral(" °C");
    r.health = health;
    if (limit) {
        const QString bad = health == HealthLevel::warning ? QStringLiteral("orange") : QStringLiteral("red");
        r.thresholds = lowAlarm ? ThresholdsConfig{ThresholdsMode::absolute,
                                                   {{bad, std::nullopt}, {QStringLiteral("green"), *limit}}}
                                : ThresholdsConfig{ThresholdsMode::absolute,
                                                   {{QStringLiteral("green"), std::nullopt}, {bad, *limit}}};
    }
    r.format = [](double v) { return QString::number(v) + QStringLiteral(" °C"); };
    r.formatWith = [](double v, int decimals) { return QString::number(v, 'f', decimals) + QStringLiteral(" °C"); };
    return r;
}

// The panels with a reading each where `readings` has one; every panel settled.
inline OverviewSnapshot snapshot(const QList<Panel> &panels, const QMap<int, PanelReading> &readings)
{
    OverviewSnapshot s;
    s.dashboard.uid = uid;
    s.dashboard.panels = panels;
    for (const Panel &p : panels) {
        if (p.type == QStringLiteral("row") || p.type == QStringLiteral("text"))
            continue;
        ++s.total;
        ++s.settled;
        if (readings.contains(p.id)) {
            s.readings.append({p.id, readings.value(p.id)});
            ++s.reporting;
            if (readings.value(p.id).health == HealthLevel::healthy)
                ++s.plantHealth.healthy;
        }
    }
    return s;
}

inline CcGroup group(const QString &title, const QList<Panel> &panels)
{
    CcGroup g;
    g.title = title;
    for (const Panel &p : panels)
        g.slotList.append(CcValueSlot{p});
    return g;
}

inline Alert alert(const QString &fingerprint, AlertSeverity severity, std::optional<int> panelId = std::nullopt,
                   bool acknowledged = false, QTime start = QTime(9, 0))
{
    Alert a;
    a.fingerprint = fingerprint;
    a.alertname = QStringLiteral("Rule ") + fingerprint;
    a.severity = severity;
    a.startsAt = QDateTime(QDate(2026, 3, 2), start, Qt::UTC);
    a.acknowledged = acknowledged;
    a.panelId = panelId;
    if (panelId)
        a.dashboardUid = uid;
    return a;
}

} // namespace korvo::ovfx

#pragma once
// What a breach row tile shows for a reading outside limits that no alert
// rule watches. Pure.

#include "dashboard_state/overview/alarmconditions.h"
#include "design_system/components/alarms/breachdirection.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

struct BreachTileView {
    QString equipment;
    QString valueText;
    QString limitText; // empty without a limit
    ds::BreachDirection direction = ds::BreachDirection::above;
    bool warning = false;
    QList<double> samples;
    std::optional<double> limitValue;
    std::optional<int> crossIndex;
    int panelId = 0;

    friend bool operator==(const BreachTileView &, const BreachTileView &) = default;
};

[[nodiscard]] BreachTileView breachTileView(const PanelBreach &breach);

} // namespace korvo

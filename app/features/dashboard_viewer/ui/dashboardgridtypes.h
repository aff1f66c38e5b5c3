#pragma once

// The values the dashboard grid's QML takes: the density enum, a panel list
// passed by identity (shared with the panel tile), the route's focus panel,
// the latest jump request and the bar counts of bar-gauge banks.

#include "dashboard_state/ui/dashboardpanellist.h"
#include "features/dashboard_viewer/state/dashboarddensity.h"
#include "features/dashboard_viewer/state/dashboardgridengine.h"
#include "features/dashboard_viewer/state/dashboardscrolltargets.h"

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// QML's names for DashboardDensity (Qt 6.4's type registrar cannot register
// a namespace from another library): DashboardDensity.compact.
namespace DashboardDensityQml {
Q_NAMESPACE
QML_NAMED_ELEMENT(DashboardDensity)
enum Value { compact = int(DashboardDensity::compact), comfortable = int(DashboardDensity::comfortable) };
Q_ENUM_NS(Value)
} // namespace DashboardDensityQml

// The route's focus panel; `present` false when there is none.
class DashboardFocusPanel {
    Q_GADGET
    QML_VALUE_TYPE(dashboardFocusPanel)
    Q_PROPERTY(bool present MEMBER present)
    Q_PROPERTY(int panelId MEMBER panelId)
public:
    bool present = false;
    int panelId = 0;

    [[nodiscard]] static DashboardFocusPanel of(std::optional<int> panel)
    {
        return panel ? DashboardFocusPanel{true, *panel} : DashboardFocusPanel{};
    }
    [[nodiscard]] std::optional<int> id() const { return present ? std::optional<int>(panelId) : std::nullopt; }
    friend bool operator==(const DashboardFocusPanel &, const DashboardFocusPanel &) = default;
};

// Panel id to bar count, for the bar gauges whose data has arrived; QML
// hands it from the body to the grid as it is.
class DashboardBankRows {
    Q_GADGET
    QML_VALUE_TYPE(dashboardBankRows)
public:
    QHash<int, int> rows;
    friend bool operator==(const DashboardBankRows &, const DashboardBankRows &) = default;
};

// The viewer's latest jump request; `present` false when there is none.
class DashboardJumpRequest {
    Q_GADGET
    QML_VALUE_TYPE(dashboardJumpRequest)
    Q_PROPERTY(bool present MEMBER present)
    Q_PROPERTY(int panelId MEMBER panelId)
    Q_PROPERTY(int number MEMBER number)
public:
    bool present = false;
    int panelId = 0;
    int number = 0;

    [[nodiscard]] std::optional<DashboardJump> jump() const
    {
        return present ? std::optional<DashboardJump>(DashboardJump{panelId, number}) : std::nullopt;
    }
    friend bool operator==(const DashboardJumpRequest &, const DashboardJumpRequest &) = default;
};

} // namespace korvo

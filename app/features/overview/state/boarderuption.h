#pragma once
// What the board's eruption cell shows: the large alarm card of the first
// critical panel breach, then a compact row for every other critical breach
// and for every critical alert that no panel joins. The card takes its
// lifecycle and attribution from the joined alert, so an acknowledged alert
// never reads unacknowledged on the wall.

#include "dashboard_state/overview/alarmconditions.h"
#include "design_system/art/equipmentart.h"
#include "design_system/components/alarms/breachdirection.h"
#include "design_system/components/alarms/equipmentalarmcard.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

namespace eruption {
inline constexpr qsizetype maxSamples = 60;
inline constexpr qsizetype maxSupporting = 3;
} // namespace eruption

struct EruptionCard {
    QString equipment;
    QString valueText;
    QString limitText;
    QString sinceText;
    ds::BreachDirection direction = ds::BreachDirection::above;
    QList<double> trend;
    double limitValue = 0; // NaN without a limit
    std::optional<qsizetype> breachIndex;
    QList<ds::SupportingMetric> supporting;
    bool acknowledged = false;
    QString ackLine; // empty unless acknowledged
    QString badge;
    QString stateLabel;
    bool erupt = false;
    ds::EquipmentType art = ds::EquipmentType::genericIndustrial;
};

// A compact row below the card: an alarm row (a breach joined to an alert,
// or an alert no panel joins) or a breach row (a breach without an alert).
struct EruptionRow {
    enum class Kind { alarm, breach };
    Kind kind = Kind::alarm;
    QString key; // "breach-<panel id>" or "alert-<fingerprint>"
    QString title;
    QString valueText;
    std::optional<QString> limitText; // none: a breach row without a limit
    ds::BreachDirection direction = ds::BreachDirection::above;
    QString age; // alarm rows
    bool acknowledged = false;
    QString ackText;
    QList<double> trend; // breach rows
    double limitValue = 0;
    std::optional<qsizetype> breachIndex;
};

struct EruptionCellView {
    EruptionCard card;
    QList<EruptionRow> rows;
};

// The last 60 samples.
[[nodiscard]] QList<double> eruptionSamples(const QList<double> &samples);
// The panel's title, else "Equipment".
[[nodiscard]] QString eruptionEquipmentName(const Panel &panel);

// Other panels of the breach panel's equipment in the group's tile slots, in
// slot order, with a reading: the first three. None without equipment.
[[nodiscard]] QList<ds::SupportingMetric> eruptionSupporting(const Panel &panel, const CcGroup &group,
                                                             const OverviewSnapshot *snapshot,
                                                             const QColor &primaryText);

// The cell for `breach` in `group`. `previousLevels` is the cell's memory of
// panel health: the card erupts when it held P below alarm; then it takes
// every reading's health from the snapshot.
[[nodiscard]] EruptionCellView eruptionCellOf(const PanelBreach &breach, const CcGroup &group,
                                              const AlarmConditions &conditions, const OverviewSnapshot *snapshot,
                                              const QDateTime &now, const QColor &primaryText,
                                              QHash<int, HealthLevel> &previousLevels);

} // namespace korvo

#pragma once
// The alarm band's state and every choice it makes: the panel breaches that
// an alert watches and the alerts no panel carries, in triage order, the most
// urgent critical panel promoted to an equipment card, each entry's row or
// card fields, the acknowledge and open actions, and the entries playing out
// after they left. One AlarmBandState lives as long as the band is shown.

#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "data/alerts/alert.h"
#include "design_system/art/equipmentart.h"
#include "design_system/components/alarms/alarmrowcompact.h"
#include "design_system/components/alarms/equipmentalarmcard.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>

namespace korvo {

enum class AlarmBandLayout { ledger, stack };
// The tier of an alert row in the ledger.
enum class LedgerTier { critical, warning, info };

// Where an entry opens: nowhere, the owner's fallback, or one panel.
struct AlarmBandOpen {
    enum class Kind { none, drill, drillPanel };
    Kind kind = Kind::none;
    QString dashboardUid;
    std::optional<int> panelId;

    friend bool operator==(const AlarmBandOpen &, const AlarmBandOpen &) = default;
};

// The fields the band gives an AlarmRowCompact.
struct AlarmBandRow {
    QString title;
    QString age;
    QString detail;
    QString valueText;
    QString limitText;
    ds::BreachDirection direction = ds::BreachDirection::above;
    bool warning = false;
    bool info = false;
    bool acknowledged = false;
    QString attribution; // empty: none
    bool sparkline = false;
    QList<double> samples;
    double limitValue = std::numeric_limits<double>::quiet_NaN();
    int breachIndex = -1;
    ds::AlarmRowLayout layout = ds::AlarmRowLayout::cascade;
    QList<ds::AlarmRowStatus> statuses;

    friend bool operator==(const AlarmBandRow &a, const AlarmBandRow &b);
};

// The fields the band gives the promoted EquipmentAlarmCard.
struct AlarmBandCard {
    QString equipment;
    QString metric; // empty: none
    QString valueText;
    QString limitText;
    QString sinceLine;
    ds::BreachDirection direction = ds::BreachDirection::above;
    QList<double> samples;
    double limitValue = std::numeric_limits<double>::quiet_NaN();
    int breachIndex = -1;
    QList<ds::SupportingMetric> supporting;
    bool acknowledged = false;
    QString attribution; // empty: none
    ds::EquipmentType art = ds::EquipmentType::genericIndustrial;
    QString ornament; // asset path; empty: none
    QString badge;
    QString stateWord;
    bool erupt = false;
    ds::AlarmCardLayout layout = ds::AlarmCardLayout::stacked;
    QString onset;     // empty: none
    bool opensPanel = false;

    friend bool operator==(const AlarmBandCard &a, const AlarmBandCard &b);
};

struct AlarmBandEntry {
    QString key; // "p:<panel id>" or "a:<fingerprint>"
    bool card = false;
    AlarmBandRow row;   // when not a card
    AlarmBandCard cardFields; // when a card
    AlarmBandOpen open;
    // The alert the acknowledge action acknowledges; none: no control.
    std::optional<QString> ackFingerprint;
    bool acknowledged = false;

    friend bool operator==(const AlarmBandEntry &, const AlarmBandEntry &) = default;
};

// One entry as displayed: this build's or one playing out.
struct AlarmBandDisplayEntry {
    AlarmBandEntry entry;
    bool leaving = false;
    // "band-" and the key, or "band-leaving-" and the key.
    [[nodiscard]] QString displayKey() const;

    friend bool operator==(const AlarmBandDisplayEntry &, const AlarmBandDisplayEntry &) = default;
};

struct AlarmBandInputs {
    const OverviewSnapshot *snapshot = nullptr;
    // The active alerts' value; none while loading or failed without one.
    std::optional<QList<Alert>> alerts;
    AlarmConditions conditions;
    QDateTime now;
    AlarmBandLayout layout = AlarmBandLayout::ledger;
    bool large = false; // the form factor is large
    std::optional<QString> me;
    QSet<QString> muteKeys;
    std::optional<QString> dashboardUid;
    bool hasDrill = true;       // the owner opens the overview dashboard
    bool hasDrillPanel = false; // the owner opens one panel
    bool animationsDisabled = false;
    QColor primaryText = QColor(Qt::white);
};

struct AlarmBandView {
    // Nothing to show: the band takes no space.
    bool empty = true;
    QList<AlarmBandDisplayEntry> display;
    int count = 0; // this build's entries
    bool criticalTone = false; // groups A or D hold something
    // Ledger.
    QString subtitle;
    bool twoColumns = false;
    // Stack.
    QString stackTitle;
    bool split = false; // critical and warning counts beside the title
    int criticalCount = 0;
    int warningCount = 0;

    friend bool operator==(const AlarmBandView &, const AlarmBandView &) = default;
};

// Items in triage order: unacknowledged first, then the oldest start first,
// then their order in `items`.
template<typename T>
[[nodiscard]] QList<T> triageSorted(const QList<T> &items, const std::function<bool(const T &)> &acknowledged,
                                    const std::function<QDateTime(const T &)> &since)
{
    QList<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const bool ackA = acknowledged(items[a]);
        const bool ackB = acknowledged(items[b]);
        if (ackA != ackB)
            return !ackA;
        const QDateTime sa = since(items[a]);
        const QDateTime sb = since(items[b]);
        if (sa != sb)
            return sa < sb;
        return a < b;
    });
    QList<T> sorted;
    sorted.reserve(items.size());
    for (qsizetype i : order)
        sorted.append(items[i]);
    return sorted;
}

// The info alerts joined to no panel breach, in list order, then `sort`.
[[nodiscard]] QList<Alert> ledgerInfoAlerts(const QList<Alert> &alerts, const AlarmConditions &conditions,
                                            const std::function<QList<Alert>(const QList<Alert> &)> &sort);

// Up to three other readings of the first group whose tiles hold the panel,
// leaving out `excluded`; each marked when its panel is an alarmed breach.
[[nodiscard]] QList<ds::SupportingMetric> supportingMetrics(const OverviewSnapshot &snapshot, int panelId,
                                                            const QSet<int> &excluded,
                                                            const AlarmConditions &conditions,
                                                            const QColor &primaryText);

// "2 unacknowledged", "all acknowledged", with " · 1 notice" / " · 2 notices".
[[nodiscard]] QString ledgerSubtitle(int unacknowledged, int notices);

// An alert of the on-call service that nobody has acknowledged yet.
[[nodiscard]] bool acknowledgeable(const Alert &alert);

class AlarmBandState {
public:
    // Moves the band on by one build.
    [[nodiscard]] AlarmBandView build(const AlarmBandInputs &in);
    // A leaving entry has played out; true when it was still leaving.
    bool leavingDone(const QString &key);
    // The last build's view with the entries leaving now.
    [[nodiscard]] AlarmBandView current() const;

    [[nodiscard]] bool firstBuild() const { return m_firstBuild; }
    [[nodiscard]] QStringList leavingKeys() const { return m_leaving.keys(); }

private:
    struct Record {
        AlarmBandEntry entry;
        qsizetype index = 0;
    };

    struct Shape {
        AlarmBandLayout layout = AlarmBandLayout::ledger;
        bool large = false;
        QList<AlarmBandEntry> entries;
        int critical = 0; // entries of A and D
        int warning = 0;  // entries of B and G
        int notices = 0;  // entries of I
    };
    [[nodiscard]] AlarmBandView viewOf(const Shape &shape) const;

    QSet<QString> m_previousKeys;
    bool m_firstBuild = true;
    QHash<int, HealthLevel> m_previousHealth;
    QHash<QString, Record> m_last;
    QHash<QString, Record> m_leaving;
    // The last build, shown again when an entry has played out.
    std::optional<Shape> m_shape;
};

} // namespace korvo

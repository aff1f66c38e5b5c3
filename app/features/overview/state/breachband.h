#pragma once
// The threshold breach band worked out apart from its view: which unwatched
// breaches it lists (critical first, warnings collapsed to three behind a
// disclosure), which critical breach is promoted to an equipment card, what
// each row and the card say, and which entries play out when they leave.

#include "dashboard_state/overview/alarmconditions.h"
#include "design_system/art/equipmentart.h"
#include "design_system/components/alarms/breachdirection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace korvo {

namespace breachbandtexts {
inline QString title() { return QStringLiteral("THRESHOLD BREACHES"); }
// "Threshold breaches, <n>": the explainer's header, spoken.
QString spokenTitle(int count);
inline QString explainer() { return QStringLiteral("Readings outside limits with no alert rule configured."); }
// "SHOW FEWER" when expanded, else "SHOW <hidden> MORE".
QString disclosure(bool expanded, int hidden);
inline QString equipment() { return QStringLiteral("Equipment"); }
inline QString badge() { return QStringLiteral("BREACH"); }
inline QString noRule() { return QStringLiteral("NO ALERT RULE"); }
inline QString noValue() { return QStringLiteral("\u2014"); }
} // namespace breachbandtexts

// Rows and the card draw at most this many of the latest samples.
inline constexpr qsizetype kBreachSparkSamples = 60;
// Warnings shown while the disclosure is collapsed.
inline constexpr int kCollapsedWarnings = 3;

// What a BreachRow or the promoted EquipmentAlarmCard is given for one breach.
struct BreachEntryFields {
    int panelId = 0;
    QString equipment;
    QString valueText;
    std::optional<QString> limitText; // the card shows "—" without one
    ds::BreachDirection direction = ds::BreachDirection::above;
    bool warning = false;
    QList<double> samples;            // the latest 60 at most
    std::optional<double> limitValue;
    std::optional<qsizetype> breachIndex;
    // The card's alone.
    ds::EquipmentType art = ds::EquipmentType::genericIndustrial;
    QUrl ornament;

    friend bool operator==(const BreachEntryFields &, const BreachEntryFields &) = default;
};

// A row's fields: the limit is the boundary of the alarm or warning level.
[[nodiscard]] BreachEntryFields breachRowOf(const PanelBreach &breach);
// The promoted card's: the limit is the alarm level's boundary.
[[nodiscard]] BreachEntryFields promotedCardOf(const PanelBreach &breach);

// One build's choice of breaches.
struct BreachBandPlan {
    QList<PanelBreach> critical; // unwatched, in panel order
    QList<PanelBreach> warning;  // unwatched, in panel order
    // The first unwatched critical breach, when the alarm band shows nothing critical.
    std::optional<int> promotedPanel;
    int hidden = 0;              // warnings behind the disclosure
    QList<PanelBreach> shown;    // every critical breach, then the warnings not hidden
    [[nodiscard]] int unwatched() const { return int(critical.size() + warning.size()); }
    // Warnings are hidden, or expanded with more than three to fold.
    bool disclosure = false;
};
[[nodiscard]] BreachBandPlan planBreachBand(const AlarmConditions &conditions, bool expanded);

// "breach-<panel id>".
[[nodiscard]] QString breachKey(int panelId);

// One entry of the band's display list.
struct BreachBandEntry {
    QString key;      // "band-breach-<id>", or "band-leaving-breach-<id>" while it plays out
    QString entryKey; // "breach-<id>"
    bool card = false;
    bool leaving = false;
    BreachEntryFields fields;

    friend bool operator==(const BreachBandEntry &, const BreachBandEntry &) = default;
};

// What the band shows after one build.
struct BreachBandView {
    bool empty = true; // takes no space
    QList<BreachBandEntry> cards; // the card entries, one a line
    QList<BreachBandEntry> rows;  // the others, in display order
    int unwatched = 0;
    int hidden = 0;
    bool disclosure = false;
    bool expanded = false;
};

// The band's state across builds: the previous keys and entries, the entries
// playing out and the disclosure's expanded flag. Dropped with the band.
class BreachBandState {
public:
    // `haveInput`: a snapshot exists or the alerts have a value; without
    // either the band is empty and nothing changes. `animate`: leaving rows
    // play out (false while the platform asks to disable animations).
    BreachBandView build(const AlarmConditions &conditions, bool haveInput, bool animate);
    // The leaving entry of `entryKey` has played out; rebuild after it.
    bool finishLeaving(const QString &entryKey);
    void toggleExpanded() { m_expanded = !m_expanded; }
    [[nodiscard]] bool expanded() const { return m_expanded; }
    [[nodiscard]] QStringList leavingKeys() const;

private:
    struct Record {
        bool card = false;
        BreachEntryFields fields;
        int index = 0;
    };
    QStringList m_previousKeys;
    bool m_firstBuild = true;
    QHash<QString, Record> m_last;
    QHash<QString, Record> m_leaving;
    bool m_expanded = false;
};

} // namespace korvo

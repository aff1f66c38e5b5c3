#pragma once
// The alert list's structure, held still while the user works in it: which
// alerts stand in which group and which breach rows show. A new structure is
// applied ("adopted") only while the user is idle or when the change is the
// user's own; otherwise the list keeps its structure and only drops what
// vanished. New critical alerts that arrive while the list is scrolled away
// from the top are held back until the user asks for them or comes back up.

#include "core/kernel/clock.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "data/alerts/alert.h"
#include "data/alerts/alerthistory.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korvo {

// One snapshot of the list's layout.
struct ListStructure {
    // Unacknowledged alerts that pass the severity filter, in list order.
    QStringList activeIds;
    QStringList acknowledgedIds;
    // At least one unmatched breach stands.
    bool breachGroupShown = false;
    // Panel ids (decimal) of the breach rows; empty while the group is collapsed.
    QStringList breachIds;

    [[nodiscard]] bool sameAs(const ListStructure &other) const;
};

// What the list is built from (unfiltered alerts in list order, breaches
// critical first).
struct AlertsBodyInputs {
    QList<Alert> alerts;
    QList<PanelBreach> breaches;
    bool breachExpanded = false;
    int breachRevealCount = 0;
    // Empty: every severity.
    QSet<AlertSeverity> severityFilter;
    QString historyKey;
    QList<AlertTimelineEvent> historyEvents;
    std::optional<QString> arrivalId;
};

// An offset past this many pixels counts as scrolled away from the top.
inline constexpr double scrolledAwayPx = 240;
// How long after a scroll ends the list counts as settled.
inline constexpr qint64 settleMs = 1000;

[[nodiscard]] ListStructure targetStructure(const QList<Alert> &alerts, const QList<PanelBreach> &breaches,
                                            bool breachExpanded, const QSet<AlertSeverity> &severityFilter);
// The current structure less what is gone from the target; keeps the order
// and adds nothing (an alert that changed groups stays where it was).
[[nodiscard]] ListStructure prunedStructure(const ListStructure &current, const ListStructure &target);
// The panel id of a breach as the list keys it.
[[nodiscard]] QString breachKeyOf(const PanelBreach &breach);
// Unacknowledged and critical.
[[nodiscard]] bool firingCritical(const Alert &alert);
// The timeline's events kept through a prune: all but the ones derived here
// (not from the history) whose alert is gone.
[[nodiscard]] QList<AlertTimelineEvent> prunedEvents(const QList<AlertTimelineEvent> &events,
                                                     const QList<Alert> &alerts);

// The list's state between builds. Single-threaded; `onRebuild` is called
// when a timer or a signal asks for a new build (never from inside build()).
class StableAlertList {
public:
    StableAlertList(TimerFactory &timers, std::function<void()> onRebuild);
    StableAlertList(const StableAlertList &) = delete;
    StableAlertList &operator=(const StableAlertList &) = delete;

    // Applies the inputs: adopts a new structure, or prunes the one it has.
    // Returns whether it adopted.
    bool build(const AlertsBodyInputs &inputs, bool reducedMotion);

    // The inputs the user controls changed: the next build adopts.
    void noteUserChange() { m_adoptNext = true; }
    // Compares the user's inputs with those of the last build and notes a
    // change (not the history's events: they are no change of the user's).
    void compareUserInputs(const AlertsBodyInputs &before, const AlertsBodyInputs &after);

    // Interaction signals.
    void pointerDown();
    void pointerUp();
    void scrollStart();
    void scrollEnd();
    // The list's offset from its top; none while no scroll position is attached.
    void setScrollOffset(std::optional<double> offset) { m_scrollOffset = offset; }
    // Moves the held alerts to the erupting ones; the caller scrolls to the top.
    void releaseHeld();

    [[nodiscard]] bool idle() const;
    [[nodiscard]] bool scrolledAway() const;
    [[nodiscard]] bool settled() const { return m_settled; }
    [[nodiscard]] bool scrolling() const { return m_scrolling; }
    [[nodiscard]] int pointersDown() const { return m_pointersDown; }

    [[nodiscard]] const std::optional<ListStructure> &current() const { return m_current; }
    [[nodiscard]] const QSet<QString> &held() const { return m_held; }
    [[nodiscard]] const QSet<QString> &erupting() const { return m_erupting; }
    [[nodiscard]] const QSet<QString> &seen() const { return m_seen; }
    [[nodiscard]] const QSet<QString> &lastCritical() const { return m_lastCritical; }
    // Whether the last adoption recomputed the timeline's events.
    [[nodiscard]] bool eventsFresh() const { return m_eventsFresh; }

    // The alert that matters most now: first active, else first acknowledged.
    [[nodiscard]] std::optional<QString> focusId() const;
    // The one row that blooms: the arrival alert when it fires critical,
    // else the first firing critical alert of the list.
    [[nodiscard]] std::optional<QString> bloomId(const QHash<QString, Alert> &byId,
                                                 const std::optional<QString> &arrivalId) const;
    // The alerts the timeline covers: all but the held ones.
    [[nodiscard]] QList<Alert> timelineAlerts(const QList<Alert> &alerts) const;

    // Breach rows playing out: leaving (ended) at their recorded index, and
    // closing (group collapsed); with the last record of each.
    struct LeavingBreach {
        QString panelKey;
        int index = 0;
        PanelBreach record;
    };
    [[nodiscard]] QList<LeavingBreach> leavingBreaches() const;
    [[nodiscard]] const QStringList &closingBreaches() const { return m_closing; }
    // Whether the last build opened the group (rows reveal).
    [[nodiscard]] bool revealing() const { return m_reveal; }
    // The leaving or closing row of `panelKey` has played out.
    void leavingDone(const QString &panelKey);
    void closingDone(const QString &panelKey);

private:
    ListStructure adopt(const ListStructure &target, const QList<Alert> &alerts, bool initial);
    void trackBreaches(const std::optional<ListStructure> &previous, const ListStructure &next,
                       const QHash<QString, PanelBreach> &breachById, bool reducedMotion);
    void requestRebuild();

    TimerFactory &m_timers;
    std::function<void()> m_onRebuild;
    std::optional<ListStructure> m_current;
    QSet<QString> m_erupting;
    QSet<QString> m_held;
    QSet<QString> m_seen;
    QSet<QString> m_lastCritical;
    int m_pointersDown = 0;
    bool m_scrolling = false;
    bool m_settled = true;
    TimerHandle m_settleTimer;
    bool m_adoptNext = false;
    std::optional<double> m_scrollOffset;
    bool m_eventsFresh = false;
    bool m_reveal = false;
    QStringList m_closing;
    QHash<QString, LeavingBreach> m_leaving;
    // The last record shown for each breach row.
    QHash<QString, PanelBreach> m_breachRecords;
};

} // namespace korvo

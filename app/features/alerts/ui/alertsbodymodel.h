#pragma once
// The alert list's body for QML: takes what the screen hands it, keeps the
// list's structure still while the user touches or scrolls it, and gives the
// content entries (keyed for FlipResort), the timeline's events and the
// number of held new criticals. The view reports pointers and scrolls.

#include "features/alerts/state/alertsbodycontent.h"
#include "features/alerts/state/stablealertlist.h"
#include "features/alerts/ui/alertsbodyentry.h"
#include "features/alerts/ui/alertvalues.h"
#include "ui/viewmodel/viewmodel.h"

#include <QDateTime>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace korvo {

class AlertsBodyModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // Inputs. `alerts`: list order, unfiltered; `breaches`: critical first;
    // `severityFilter`: AlertSeverity values (none: all), from a JS array or
    // a C++ list alike (Qt 6.4 has no list<int> property for QML to hand).
    Q_PROPERTY(korvo::AlertListValue alerts READ alerts WRITE setAlerts NOTIFY inputsChanged)
    Q_PROPERTY(korvo::BreachListValue breaches READ breaches WRITE setBreaches NOTIFY inputsChanged)
    Q_PROPERTY(bool breachExpanded READ breachExpanded WRITE setBreachExpanded NOTIFY inputsChanged)
    Q_PROPERTY(int breachRevealCount READ breachRevealCount WRITE setBreachRevealCount NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList severityFilter READ severityFilter WRITE setSeverityFilter NOTIFY inputsChanged)
    Q_PROPERTY(QString historyKey READ historyKey WRITE setHistoryKey NOTIFY inputsChanged)
    Q_PROPERTY(korvo::TimelineEventListValue historyEvents READ historyEvents WRITE setHistoryEvents NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime lastResolvedAt READ lastResolvedAt WRITE setLastResolvedAt NOTIFY inputsChanged)
    // Empty: none.
    Q_PROPERTY(QString arrivalId READ arrivalId WRITE setArrivalId NOTIFY inputsChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY inputsChanged)
    // The list's offset; negative while no position is attached.
    Q_PROPERTY(double scrollOffset READ scrollOffset WRITE setScrollOffset NOTIFY inputsChanged)

    // Outputs.
    Q_PROPERTY(QList<korvo::AlertsBodyEntry> entries READ entries NOTIFY changed)
    Q_PROPERTY(bool hasFocusRow READ hasFocusRow NOTIFY changed)
    Q_PROPERTY(QString focusKey READ focusKey NOTIFY changed)
    Q_PROPERTY(int heldCount READ heldCount NOTIFY changed)
    Q_PROPERTY(QStringList shownIds READ shownIds NOTIFY changed)
    Q_PROPERTY(korvo::TimelineEventListValue timelineEvents READ timelineEvents NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    // The hero's tally: firing alerts by severity and the unacknowledged ones.
    Q_PROPERTY(int criticalCount READ criticalCount NOTIFY tallyChanged)
    Q_PROPERTY(int warningCount READ warningCount NOTIFY tallyChanged)
    Q_PROPERTY(int infoCount READ infoCount NOTIFY tallyChanged)
    Q_PROPERTY(int unacknowledgedCount READ unacknowledgedCount NOTIFY tallyChanged)
    Q_PROPERTY(int breachCount READ breachCount NOTIFY changed)

public:
    explicit AlertsBodyModel(QObject *parent = nullptr);
    ~AlertsBodyModel() override;

    [[nodiscard]] AlertListValue alerts() const { return {m_in.alerts}; }
    void setAlerts(const AlertListValue &alerts);
    [[nodiscard]] BreachListValue breaches() const { return {m_in.breaches}; }
    void setBreaches(const BreachListValue &breaches);
    [[nodiscard]] bool breachExpanded() const { return m_in.breachExpanded; }
    void setBreachExpanded(bool on);
    [[nodiscard]] int breachRevealCount() const { return m_in.breachRevealCount; }
    void setBreachRevealCount(int count);
    [[nodiscard]] QVariantList severityFilter() const;
    void setSeverityFilter(const QVariantList &filter);
    [[nodiscard]] QString historyKey() const { return m_in.historyKey; }
    void setHistoryKey(const QString &key);
    [[nodiscard]] TimelineEventListValue historyEvents() const { return {m_in.historyEvents}; }
    void setHistoryEvents(const TimelineEventListValue &events);
    [[nodiscard]] QDateTime lastResolvedAt() const { return m_lastResolvedAt; }
    void setLastResolvedAt(const QDateTime &at);
    [[nodiscard]] QString arrivalId() const { return m_in.arrivalId.value_or(QString()); }
    void setArrivalId(const QString &id);
    [[nodiscard]] bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool on);
    [[nodiscard]] double scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(double offset);

    [[nodiscard]] QList<AlertsBodyEntry> entries() const { return m_entries; }
    [[nodiscard]] bool hasFocusRow() const { return m_content.hasFocusRow; }
    [[nodiscard]] QString focusKey() const;
    [[nodiscard]] int heldCount() const { return m_list ? int(m_list->held().size()) : 0; }
    [[nodiscard]] QStringList shownIds() const;
    [[nodiscard]] TimelineEventListValue timelineEvents() const { return {m_events}; }
    [[nodiscard]] QDateTime now() const { return m_now; }
    [[nodiscard]] int criticalCount() const { return m_tally.critical; }
    [[nodiscard]] int warningCount() const { return m_tally.warning; }
    [[nodiscard]] int infoCount() const { return m_tally.info; }
    [[nodiscard]] int unacknowledgedCount() const { return m_unacked; }
    [[nodiscard]] int breachCount() const { return int(m_in.breaches.size()); }

    // For tests and the C++ side.
    [[nodiscard]] const StableAlertList *list() const { return m_list.get(); }
    [[nodiscard]] const AlertsBodyContent &content() const { return m_content; }
    [[nodiscard]] const QList<AlertTimelineEvent> &events() const { return m_events; }
    void setInputs(const AlertsBodyInputs &inputs);
    [[nodiscard]] const AlertsBodyInputs &inputs() const { return m_in; }

    // The view's signals: a pointer went down or up (or was cancelled) over
    // the list; a scroll started or ended.
    Q_INVOKABLE void pointerDown();
    Q_INVOKABLE void pointerUp();
    Q_INVOKABLE void scrollStart();
    Q_INVOKABLE void scrollEnd();
    // The chip's action: brings the held alerts in; asks the view to scroll
    // to the top (scrollToTop) when a position is attached.
    Q_INVOKABLE void releaseHeld();
    // A leaving or closing breach row has played out (by its entry key).
    Q_INVOKABLE void rowPlayedOut(const QString &key);

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void scrollToTop();
    void tallyChanged();

protected:
    void attached() override;

private:
    void inputChanged(const AlertsBodyInputs &before);
    void rebuild();

    AlertsBodyInputs m_in;
    QDateTime m_lastResolvedAt;
    bool m_reducedMotion = false;
    double m_scrollOffset = -1;
    std::shared_ptr<TimerFactory> m_timers;
    std::unique_ptr<StableAlertList> m_list;
    AlertsBodyContent m_content;
    QList<AlertTimelineEvent> m_events;
    QList<AlertsBodyEntry> m_entries;
    QDateTime m_now;
    FiringSeverityTally m_tally;
    int m_unacked = 0;
    bool m_building = false;
};

} // namespace korvo

#pragma once
// The alert list screen's view model: watches the active alerts, the
// unmatched breaches, the active site with its fleet status and the alert
// history, keeps the screen's state (AlertListScreenState) and hands the
// list body what it shows. The screen makes one per page; the shell keeps
// the page, so the state lasts while other tabs show.

#include "dashboard_state/overview/alarmconditions.h"
#include "data/alerts/alert.h"
#include "data/alerts/alerthistory.h"
#include "features/alerts/state/alertlistscreenstate.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/viewmodel.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class AlertListScreenModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The route's "show" ("critical", "breaches"; anything else is no landing).
    Q_PROPERTY(QString show READ show WRITE setShow NOTIFY inputsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(korvo::routing::RouterView *router READ router WRITE setRouter NOTIFY inputsChanged)

    Q_PROPERTY(QString titleText READ titleText CONSTANT)
    Q_PROPERTY(QString failedText READ failedText CONSTANT)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY bodyStateChanged)
    // The layout: KorvoFormFactor's index, the page gutter, the body's side inset.
    Q_PROPERTY(int formFactor READ formFactor NOTIFY changed)
    Q_PROPERTY(double gutter READ gutter NOTIFY changed)
    Q_PROPERTY(double sideInset READ sideInset NOTIFY changed)
    // The arrival banner: shown while arrivalShown; the alert of that id in
    // the list (a korvo::Alert), or null when it is not there.
    Q_PROPERTY(bool arrivalShown READ arrivalShown NOTIFY changed)
    Q_PROPERTY(QString arrivalAlertId READ arrivalAlertId NOTIFY changed)
    Q_PROPERTY(QVariant arrivalAlert READ arrivalAlert NOTIFY changed)
    // What the body gets.
    Q_PROPERTY(QVariant alerts READ alertsVariant NOTIFY changed)
    Q_PROPERTY(QVariant breaches READ breachesVariant NOTIFY changed)
    Q_PROPERTY(int breachCount READ breachCount NOTIFY changed)
    Q_PROPERTY(bool breachesExpanded READ breachesExpanded NOTIFY changed)
    Q_PROPERTY(int breachRevealCount READ breachRevealCount NOTIFY changed)
    // AlertSeverity values (critical 0, warning 1, info 2); empty means all.
    Q_PROPERTY(QVariantList severityFilter READ severityFilterList NOTIFY changed)
    Q_PROPERTY(QString historyWindowKey READ historyWindowKey NOTIFY changed)
    // {key, label, shortLabel, durationS}.
    Q_PROPERTY(QVariantMap historyPreset READ historyPresetMap NOTIFY changed)
    Q_PROPERTY(QVariant historyEvents READ historyEventsVariant NOTIFY changed)
    Q_PROPERTY(bool historyFailed READ historyFailed NOTIFY changed)
    // Invalid when there is none.
    Q_PROPERTY(QDateTime lastResolvedAt READ lastResolvedAtTime NOTIFY changed)

public:
    enum class BodyState { skeleton, failed, body };
    Q_ENUM(BodyState)

    explicit AlertListScreenModel(QObject *parent = nullptr);

    [[nodiscard]] QString show() const { return m_show; }
    void setShow(const QString &show);
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] routing::RouterView *router() const { return m_router; }
    void setRouter(routing::RouterView *router);

    [[nodiscard]] static QString titleText() { return alertlisttexts::title(); }
    [[nodiscard]] static QString failedText() { return alertlisttexts::loadFailed(); }
    [[nodiscard]] BodyState bodyState() const { return m_bodyState; }
    [[nodiscard]] int formFactor() const { return int(m_layout.formFactor); }
    [[nodiscard]] double gutter() const { return m_layout.gutter; }
    [[nodiscard]] double sideInset() const { return m_layout.sideInset; }
    [[nodiscard]] bool arrivalShown() const { return m_build.arrivalAlertId.has_value(); }
    [[nodiscard]] QString arrivalAlertId() const { return m_build.arrivalAlertId.value_or(QString()); }
    [[nodiscard]] QVariant arrivalAlert() const;
    [[nodiscard]] const QList<Alert> &alerts() const { return m_alerts; }
    [[nodiscard]] QVariant alertsVariant() const { return QVariant::fromValue(m_alerts); }
    [[nodiscard]] const QList<PanelBreach> &breaches() const { return m_build.breaches; }
    [[nodiscard]] QVariant breachesVariant() const { return QVariant::fromValue(m_build.breaches); }
    [[nodiscard]] int breachCount() const { return int(m_build.breaches.size()); }
    [[nodiscard]] bool breachesExpanded() const { return m_build.breachesExpanded; }
    [[nodiscard]] int breachRevealCount() const { return m_state.breachRevealCount(); }
    [[nodiscard]] const QSet<AlertSeverity> &severityFilter() const { return m_state.severityFilter(); }
    [[nodiscard]] QVariantList severityFilterList() const;
    [[nodiscard]] QString historyWindowKey() const { return m_state.historyWindowKey(); }
    [[nodiscard]] std::optional<AlertHistoryPreset> historyPreset() const;
    [[nodiscard]] QVariantMap historyPresetMap() const;
    [[nodiscard]] const QList<AlertTimelineEvent> &historyEvents() const { return m_historyEvents; }
    [[nodiscard]] QVariant historyEventsVariant() const { return QVariant::fromValue(m_historyEvents); }
    [[nodiscard]] bool historyFailed() const { return m_historyFailed; }
    [[nodiscard]] std::optional<QDateTime> lastResolvedAt() const { return m_lastResolvedAt; }
    [[nodiscard]] QDateTime lastResolvedAtTime() const { return m_lastResolvedAt.value_or(QDateTime()); }
    [[nodiscard]] const AlertListScreenState &state() const { return m_state; }

    // AlertSeverity's value.
    Q_INVOKABLE void toggleSeverity(int severity);
    Q_INVOKABLE void toggleBreaches();
    Q_INVOKABLE void showBreaches();
    Q_INVOKABLE void chooseHistoryWindow(const QString &key);
    Q_INVOKABLE void dismissArrival();

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // Only when the face changes, so the body's loader is not rebuilt by
    // updates made while it loads.
    void bodyStateChanged();
    // The breach group opened for a landing or "show breaches": once the
    // frame is drawn, its header scrolls into view when it is on screen.
    void breachesRevealed();

protected:
    void attached() override;

private:
    void update();
    void watchHistory();
    void applyLanding(AlertsLanding landing);

    QString m_show;
    std::optional<AlertsLanding> m_landing;
    double m_width = 0;
    QPointer<routing::RouterView> m_router;
    QMetaObject::Connection m_routerConnection;

    AlertListScreenState m_state;
    AlertListBuild m_build;
    AlertListLayout m_layout;
    BodyState m_bodyState = BodyState::skeleton;
    QList<Alert> m_alerts;
    QList<AlertTimelineEvent> m_historyEvents;
    bool m_historyFailed = false;
    std::optional<QDateTime> m_lastResolvedAt;
    QString m_watchedHistoryKey;
    Subscription m_historyWatch;
    bool m_updating = false;
    bool m_routerUpdatePending = false;
};

} // namespace korvo

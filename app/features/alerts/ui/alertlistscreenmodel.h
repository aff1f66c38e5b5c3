#pragma once
// The alert list screen's view model: the list of the current site
// (alertListStateProvider for the chosen history window) as the shared
// status of its body and one typed view at the screen's width. It keeps the
// screen's choices (AlertListScreenState: the severity filter, the breach
// group, the landing, the arrival banner, the history window) and acts on
// them. The screen makes one per page; the shell keeps the page, so the
// choices last while other tabs show.

#include "features/alerts/state/alertlistscreenstate.h"
#include "features/alerts/state/alertliststate.h"
#include "features/alerts/ui/alertlistview.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class AlertListScreenModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The route's "show" ("critical", "breaches"; anything else is no landing).
    Q_PROPERTY(QString show READ show WRITE setShow NOTIFY inputsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(korvo::routing::RouterView *router READ router WRITE setRouter NOTIFY inputsChanged)

    Q_PROPERTY(QString titleText READ titleText CONSTANT)
    Q_PROPERTY(korvo::AlertListView state READ state NOTIFY changed)

public:
    explicit AlertListScreenModel(QObject *parent = nullptr);
    ~AlertListScreenModel() override;

    [[nodiscard]] QString show() const { return m_show; }
    void setShow(const QString &show);
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] routing::RouterView *router() const { return m_router; }
    void setRouter(routing::RouterView *router);

    [[nodiscard]] static QString titleText() { return alertlisttexts::title(); }
    [[nodiscard]] AlertListView state() const { return m_view; }

    // AlertSeverity's value.
    Q_INVOKABLE void toggleSeverity(int severity);
    Q_INVOKABLE void toggleBreaches();
    Q_INVOKABLE void showBreaches();
    Q_INVOKABLE void chooseHistoryWindow(const QString &key);
    Q_INVOKABLE void dismissArrival();

Q_SIGNALS:
    void inputsChanged();
    // The breach group opened for a landing or "show breaches": once the
    // frame is drawn, its header scrolls into view when it is on screen.
    void breachesRevealed();

private:
    ScreenStatus apply(const AlertListState &state);
    void applyLanding(AlertsLanding landing);
    // A choice changed: the view follows on the next turn, and with
    // `revealBreaches`, the breach header once it has.
    void choiceChanged(bool revealBreaches = false);

    QString m_show;
    std::optional<AlertsLanding> m_landing;
    double m_width = 0;
    QPointer<routing::RouterView> m_router;
    QMetaObject::Connection m_routerConnection;

    AlertListScreenState m_choices;
    AlertListBuild m_build;
    AlertListView m_view;
    bool m_revealPending = false;
};

} // namespace korvo

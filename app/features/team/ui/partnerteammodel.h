#pragma once
// A partner's team for QML ("/team/partners/:partner"): the screen's state
// (partnerTeamStateProvider of the partner) as the shared status and one
// typed view at the screen's width; the roster's refresh, "Try again", the
// member sheet and the invitation. It holds only the busy members and
// whether a refresh it started runs.

#include "features/team/state/partnerteamstate.h"
#include "features/team/ui/busymembers.h"
#include "features/team/ui/partnerteamview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

class PartnerTeamModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString partner READ partner WRITE setPartner NOTIFY inputsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY inputsChanged)

    Q_PROPERTY(korvo::teamui::PartnerTeamView state READ state NOTIFY changed)
    // The members whose writes run; their rows take no input.
    Q_PROPERTY(korvo::BusyMembers *busy READ busy CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    explicit PartnerTeamModel(QObject *parent = nullptr);
    ~PartnerTeamModel() override;

    [[nodiscard]] QString partner() const { return m_partner; }
    void setPartner(const QString &partner);
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);

    [[nodiscard]] PartnerTeamView state() const { return m_view; }
    [[nodiscard]] BusyMembers *busy() const { return m_busy; }
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] const PartnerTeamState &partnerState() const { return m_state; }

    // The roster's refresh: the partner's list read again; a failure shows
    // as the stale row or the failure card.
    Q_INVOKABLE void refresh();
    QCoro::Task<> refreshTask();
    // "Try again" of the failure card.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void openMember(int index);
    Q_INVOKABLE void invite();

Q_SIGNALS:
    void inputsChanged();
    void refreshingChanged();

private:
    QString m_partner;
    double m_width = 0;
    QPointer<QQuickItem> m_context;

    PartnerTeamState m_state;
    PartnerTeamView m_view;
    BusyMembers *m_busy = nullptr;
    bool m_refreshing = false;
};

} // namespace korvo::teamui

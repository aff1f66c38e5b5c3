#pragma once
// A partner's team for QML ("/team/partners/:partner"): the screen's
// layout, the card for someone who may not see the team, and the roster
// with its summary, stale row and empty card. It holds only the busy member.

#include "core/kernel/providers.h"
#include "features/team/state/partnerteam.h"
#include "features/team/state/teamroster.h"
#include "routing/ui/routerview.h"
#include "features/team/ui/busymembers.h"
#include "ui/viewmodel/viewmodel.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::teamui {

class PartnerTeamModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString partner READ partner WRITE setPartner NOTIFY inputsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY inputsChanged)

    Q_PROPERTY(double gutter READ gutter NOTIFY changed)
    Q_PROPERTY(double maxContentWidth READ maxContentWidth NOTIFY changed)
    Q_PROPERTY(int density READ density NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool canRead READ canRead NOTIFY changed)
    Q_PROPERTY(QString noAccessTitle READ noAccessTitle NOTIFY changed)
    Q_PROPERTY(QString noAccessSubtitle READ noAccessSubtitle NOTIFY changed)
    Q_PROPERTY(ListState listState READ listState NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(bool stale READ stale NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool rosterEmpty READ rosterEmpty NOTIFY changed)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    // The members whose writes run; their rows take no input.
    Q_PROPERTY(korvo::BusyMembers *busy READ busy CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    enum class ListState { loading, failed, list };
    Q_ENUM(ListState)

    explicit PartnerTeamModel(QObject *parent = nullptr);
    ~PartnerTeamModel() override;

    [[nodiscard]] QString partner() const { return m_partner; }
    void setPartner(const QString &partner);
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);

    [[nodiscard]] double gutter() const { return m_layout.gutter; }
    [[nodiscard]] double maxContentWidth() const { return m_layout.maxContentWidth; }
    [[nodiscard]] int density() const { return int(m_layout.density); }
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] bool canRead() const { return m_canRead; }
    [[nodiscard]] QString noAccessTitle() const { return partnerNoAccessTitle(m_label); }
    [[nodiscard]] QString noAccessSubtitle() const { return partnerNoAccessSubtitle(m_label); }
    [[nodiscard]] ListState listState() const { return m_listState; }
    [[nodiscard]] QString failureText() const { return m_failureText; }
    [[nodiscard]] bool stale() const { return m_stale; }
    [[nodiscard]] QString summary() const { return m_summary; }
    [[nodiscard]] bool rosterEmpty() const { return m_roster && m_roster->entries.isEmpty(); }
    [[nodiscard]] bool canInvite() const { return !m_assignable.isEmpty(); }
    [[nodiscard]] QString emptyTitle() const { return partnerEmptyTitle(m_label); }
    [[nodiscard]] QString emptySubtitle() const { return partnerEmptySubtitle(m_label); }
    [[nodiscard]] QVariantList groups() const { return m_groups; }
    [[nodiscard]] BusyMembers *busy() const { return m_busy; }
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] const std::optional<TeamRoster> &roster() const { return m_roster; }
    [[nodiscard]] const QList<FlRole> &assignableRoles() const { return m_assignable; }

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
    void changed();
    void refreshingChanged();

protected:
    void attached() override;

private:
    void scheduleUpdate() { scheduleRebuild(); }
    void rebuild() override { update(); }
    void update();
    void watchPartner();

    QString m_partner;
    double m_width = 0;
    QPointer<QQuickItem> m_context;
    std::optional<QString> m_watched;
    std::vector<Subscription> m_partnerSubscriptions;

    PartnerPageLayout m_layout;
    QString m_label;
    QString m_title;
    bool m_canRead = false;
    ListState m_listState = ListState::loading;
    QString m_failureText;
    bool m_stale = false;
    QString m_summary;
    std::optional<TeamRoster> m_roster;
    QList<FlRole> m_assignable;
    QVariantList m_groups;
    BusyMembers *m_busy = nullptr;
    bool m_refreshing = false;
};

} // namespace korvo::teamui

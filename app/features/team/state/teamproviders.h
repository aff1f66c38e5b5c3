#pragma once
// The shared state of the team: a site's members, a partner's members, the
// partners the user can see and the rights on a partner team. Each write of
// the list notifiers passes the view-as gate, makes one call and then reads
// the list again; there are no optimistic updates. The lists watch the
// effective identity, so a view-as change reads them again for the viewed
// user.

#include "core/kernel/providers.h"
#include "features/team/data/tolvanteamclient.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

// Over the watched backend client; disposed when unwatched.
extern const Provider<std::shared_ptr<TolvanTeamClient>> tolvanTeamClientProvider;

// Reading one team's list and its writes, shared by the site and partner lists.
class TeamListNotifierBase : public AsyncNotifier<QList<TeamMember>> {
public:
    // Loads the list again, the previous list kept meanwhile and beside a
    // failure; never fails its caller. A newer reload overtakes it.
    QCoro::Task<> reload();

protected:
    enum class Scope { site, partner };
    TeamListNotifierBase(Scope scope, QString key);
    QCoro::Task<QList<TeamMember>> load(std::shared_ptr<TolvanTeamClient> client);
    // The gate, then the client (read, not watched) for a write.
    [[nodiscard]] std::shared_ptr<TolvanTeamClient> clientForWrite() const;

    Scope m_scope;
    QString m_key;
};

// The members of one site, in reply order; keyed by site slug.
class TeamList : public TeamListNotifierBase {
public:
    explicit TeamList(QString site);

    QCoro::Task<QList<TeamMember>> build() override;
    // Each: the gate, the call for this list's site, then a reload; a failed
    // call fails the operation and nothing is reloaded.
    QCoro::Task<AddMemberOutcome> addMember(QString email, FlRole role);
    QCoro::Task<> setPhone(std::optional<QString> number, QString username);
    QCoro::Task<> resetPassword(QString username);
    QCoro::Task<> resendInvite(QString username);
    QCoro::Task<> removeMember(FlRole currentRole, QString username);
    QCoro::Task<> setRole(FlRole currentRole, FlRole newRole, QString username);

    [[nodiscard]] const QString &site() const { return m_key; }
};

// The members of one partner team; keyed by partner slug. A partner team has
// no phone, password-reset or invitation-resend writes.
class PartnerTeamList : public TeamListNotifierBase {
public:
    explicit PartnerTeamList(QString partner);

    QCoro::Task<QList<TeamMember>> build() override;
    QCoro::Task<AddMemberOutcome> addMember(QString email, FlRole role);
    QCoro::Task<> removeMember(FlRole currentRole, QString username);
    QCoro::Task<> setRole(FlRole currentRole, FlRole newRole, QString username);

    [[nodiscard]] const QString &partner() const { return m_key; }
};

extern const Family<AsyncNotifierProvider<TeamList>, QString> teamListProvider;
extern const Family<AsyncNotifierProvider<PartnerTeamList>, QString> partnerTeamListProvider;

// The partners the user can see; any failure reads as no partners.
extern const FutureProvider<QList<PartnerSummary>> partnersProvider;

struct PartnerTeamRights {
    bool canManage = false;
    bool canRead = false;
    bool operator==(const PartnerTeamRights &) const = default;
};

// From the watched claims: a super admin or a client admin of the partner;
// nothing without claims.
extern const Family<Provider<PartnerTeamRights>, QString> partnerTeamRightsProvider;

} // namespace korvo

#pragma once
// The backend's team endpoints: the people of a site (/clients/<site>/team)
// and of a partner (/partners/<partner>/team), and the partners the user can
// see. Slugs and usernames go into paths as one encoded segment each. Writes
// that create or send something (invitations, invitation resends, password
// resets) and the phone write are sent once, without the client's retry, so
// that a write that landed but timed out is never made twice. Transport
// failures are thrown as mapHttpException gives them; an answer that cannot
// be read fails with ModelTypeError, except that a list's malformed element
// is skipped alone (and logged).

#include "core/network/httpclient.h"
#include "features/team/data/teammember.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class TolvanTeamClient {
public:
    explicit TolvanTeamClient(std::shared_ptr<HttpClient> http);

    QCoro::Task<QList<TeamMember>> listTeam(QString site);
    QCoro::Task<AddMemberResult> addMember(QString site, QString email, FlRole role);
    // A number in E.164 form, or none to remove it.
    QCoro::Task<> setPhone(QString site, QString username, std::optional<QString> number);
    QCoro::Task<> resetPassword(QString site, QString username);
    QCoro::Task<> resendInvite(QString site, QString username);
    QCoro::Task<> removeMember(QString site, QString username, FlRole currentRole);
    QCoro::Task<> setRole(QString site, QString username, FlRole currentRole, FlRole newRole);

    QCoro::Task<QList<PartnerSummary>> listPartners();
    QCoro::Task<QList<TeamMember>> listPartnerTeam(QString partner);
    QCoro::Task<AddMemberResult> addPartnerMember(QString partner, QString email, FlRole role);
    QCoro::Task<> removePartnerMember(QString partner, QString username, FlRole currentRole);
    QCoro::Task<> setPartnerRole(QString partner, QString username, FlRole currentRole, FlRole newRole);

    [[nodiscard]] const std::shared_ptr<HttpClient> &http() const { return m_http; }

    // "/clients/<site>/team" and "/partners/<partner>/team", the slug encoded.
    [[nodiscard]] static QString siteTeamPath(const QString &site);
    [[nodiscard]] static QString partnerTeamPath(const QString &partner);
    // The members of a list answer; a null answer is the empty list, an
    // element that cannot be read is skipped. Throws ModelTypeError when the
    // answer is not a list.
    [[nodiscard]] static QList<TeamMember> membersFromJson(const QJsonValue &answer);
    [[nodiscard]] static QList<PartnerSummary> partnersFromJson(const QJsonValue &answer);

private:
    QCoro::Task<QJsonValue> call(QByteArray method, QString path, QJsonValue body, HttpRetry retry,
                                 QList<QPair<QString, QString>> query = {});

    std::shared_ptr<HttpClient> m_http;
};

} // namespace korvo

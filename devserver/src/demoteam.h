#pragma once
// The demo sites' teams and the partner that runs them, as the dev backend
// keeps them: site managers, operators and a client admin, an invited member
// who never signed in, a disabled one, the partner's people and the maker's
// staff, with varied last activity; and the partner's own team. Every write
// of the team endpoints changes this state; rights are checked here.

#include "demopeople.h"

#include "core/kernel/clock.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace korvo::dev {

inline constexpr char demoPartner[] = "aquaserv";
inline constexpr char demoPartnerName[] = "AquaServ Operations";
inline constexpr char staffLabel[] = "Brenwick Controls";

struct DemoTeamMember {
    QString username;
    QString email;
    QString name;
    QString role; // wire name
    bool enabled = true;
    QString origin = QStringLiteral("site");
    QString originLabel;
    QString state = QStringLiteral("active");
    QString credential = QStringLiteral("active");
    std::optional<QDateTime> lastSignIn;
    std::optional<QDateTime> lastSeen;
    std::optional<QDateTime> invitedAt;
    std::optional<QString> phoneMasked;
    bool phoneVerified = false;

    [[nodiscard]] QJsonObject toJson() const;
};

// The outcome of a write: a status and the body to answer with.
struct TeamAnswer {
    int status = 200;
    QJsonValue body;
};

class DemoTeams {
public:
    explicit DemoTeams(Clock &clock);

    // The caller is given by the claims of a verified ID token.
    [[nodiscard]] TeamAnswer siteTeam(const QJsonObject &claims, const QString &site) const;
    [[nodiscard]] TeamAnswer partnerTeam(const QJsonObject &claims, const QString &partner) const;
    [[nodiscard]] TeamAnswer partners(const QJsonObject &claims) const;

    // `team` is "site" or "partner" with its slug.
    struct Team {
        bool partner = false;
        QString slug;
    };
    TeamAnswer invite(const QJsonObject &claims, const Team &team, const QJsonObject &body);
    TeamAnswer setRole(const QJsonObject &claims, const Team &team, const QString &username, const QJsonObject &body);
    TeamAnswer remove(const QJsonObject &claims, const Team &team, const QString &username, const QString &role);
    TeamAnswer setPhone(const QJsonObject &claims, const QString &site, const QString &username, const QJsonObject &body);
    TeamAnswer resetPassword(const QJsonObject &claims, const QString &site, const QString &username);
    TeamAnswer resendInvite(const QJsonObject &claims, const QString &site, const QString &username);

    // The members of a team as kept, in team order; empty for an unknown team.
    [[nodiscard]] QList<DemoTeamMember> membersOf(const Team &team) const;
    // Whether the site member has a phone for verification codes.
    [[nodiscard]] bool hasPhone(const QString &site, const QString &username) const;
    // Gives the site member `number` (E.164) as their verified phone, as the
    // administrators' phone import does; false for nobody of that name.
    bool importPhone(const QString &site, const QString &username, const QString &number);

    // A line for the backend's output after each write.
    [[nodiscard]] const QString &lastEvent() const { return m_lastEvent; }

private:
    // Rank of the caller at the team: -1 none, 0 operator, 1 manager, 2 client
    // admin, 3 super admin.
    [[nodiscard]] int callerRank(const QJsonObject &claims, const Team &team) const;
    [[nodiscard]] QList<DemoTeamMember> *members(const Team &team);
    [[nodiscard]] const QList<DemoTeamMember> *members(const Team &team) const;
    // The member a write may change, or the refusal.
    std::optional<TeamAnswer> refuseChange(const QJsonObject &claims, const Team &team, const DemoTeamMember *member,
                                           const QString &role) const;
    [[nodiscard]] QString freeUsername(const QString &email) const;

    Clock &m_clock;
    QHash<QString, QList<DemoTeamMember>> m_sites;
    QHash<QString, QList<DemoTeamMember>> m_partners;
    QString m_lastEvent;
};

// "+1 ••• ••• 4567": an E.164 number as the backend shows it, with the
// country code and the last four digits.
[[nodiscard]] QString maskedPhoneText(const QString &number);

// {"detail": {"code", "detail"}}, as the backend refuses.
[[nodiscard]] TeamAnswer teamRefusal(int status, const QString &code, const QString &detail);

} // namespace korvo::dev

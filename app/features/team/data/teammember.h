#pragma once
// The people of a site or partner team as the backend lists them, and the
// partners the user can see. Every wire enum keeps its wire text; fromWire
// takes the value whose text matches exactly and falls back to a fixed one.

#include "domain/entities/accountstate.h"
#include "domain/entities/flrole.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The state of a member's sign-in credential.
enum class CredentialState { invited, active, other, unknown };
[[nodiscard]] QString wire(CredentialState state);
[[nodiscard]] CredentialState credentialStateFromWire(const std::optional<QString> &text);

// Where a member's access comes from.
enum class MemberOrigin { site, partner, staff };
[[nodiscard]] QString wire(MemberOrigin origin);
[[nodiscard]] MemberOrigin memberOriginFromWire(const std::optional<QString> &text);

// What an invitation did.
enum class AddMemberOutcome { created, addedExisting, alreadyMember };
[[nodiscard]] QString wire(AddMemberOutcome outcome);
[[nodiscard]] AddMemberOutcome addMemberOutcomeFromWire(const std::optional<QString> &text);

// A member's verification phone.
struct MemberPhone {
    QString masked;
    bool verified = false;

    [[nodiscard]] static MemberPhone fromJson(const QJsonObject &json);
    bool operator==(const MemberPhone &) const = default;
};

// One member of a site or partner team.
struct TeamMember {
    QString username;
    QString email;
    std::optional<QString> name;
    FlRole role = FlRole::operatorRole;
    bool enabled = true;
    MemberOrigin origin = MemberOrigin::site;
    std::optional<QString> originLabel;
    CredentialState credential = CredentialState::unknown;
    AccountState state = AccountState::unknown;
    std::optional<QDateTime> lastSignIn;
    std::optional<QDateTime> lastSeen;
    std::optional<QDateTime> invitedAt;
    std::optional<MemberPhone> phone;

    // Throws ModelTypeError when a keyed value has the wrong JSON type.
    [[nodiscard]] static TeamMember fromJson(const QJsonObject &json);
    bool operator==(const TeamMember &) const = default;
};

// The answer to an invitation; callers use only the outcome.
struct AddMemberResult {
    AddMemberOutcome outcome = AddMemberOutcome::alreadyMember;
    TeamMember member;

    // Throws ModelTypeError for an "outcome" that is not a text or a
    // "member" that is not an object.
    [[nodiscard]] static AddMemberResult fromJson(const QJsonObject &json);
    bool operator==(const AddMemberResult &) const = default;
};

struct PartnerSite {
    QString slug;
    QString name;

    [[nodiscard]] static PartnerSite fromJson(const QJsonObject &json);
    bool operator==(const PartnerSite &) const = default;
};

// A partner the user can see, with the sites it manages.
struct PartnerSummary {
    QString slug;
    QString name;
    QList<PartnerSite> sites;

    [[nodiscard]] static PartnerSummary fromJson(const QJsonObject &json);
    bool operator==(const PartnerSummary &) const = default;
};

} // namespace korvo

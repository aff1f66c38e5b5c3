/*
 * Reads team members, invitation results and partners from the backend's JSON, and maps three
 * enums to and from their wire texts. The readers nest: AddMemberResult reads a TeamMember, which
 * reads a MemberPhone, and PartnerSummary reads its PartnerSite list. Both directions of an enum
 * share one spelling, because fromWireIn searches a table by calling wire() on its values. A
 * reader builds its result in a local object, so an exception hands no half-read value to the
 * caller.
 */
#include "features/team/data/teammember.h"

#include "core/json/lenientjson.h"
#include "core/json/modelreaderror.h"
#include "domain/entities/wireinstant.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The text of a present key; absent or null reads as none; another type fails.
std::optional<QString> optionalText(const QJsonObject &json, const QString &key, const char *owner)
{
    // value() gives Undefined for an absent key, so absent and null can be told from a wrong type.
    // An empty string is returned as an empty text, not as none. A number under "role" of a
    // TeamMember fails with "TeamMember.role is not a text"; the key and the reason are also
    // passed separately.
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw ModelTypeError(QString::fromLatin1(owner) + u'.' + key + u" is not a text"_s, key, u"is not a text"_s);
    return value.toString();
}

// Finds the value whose wire text equals `text`, with N deduced from the table. The match is
// case-sensitive, so "Active" does not find active. No text and an unknown text both give the
// fallback, so a value the backend adds later does not fail the read.
template<typename E, std::size_t N>
E fromWireIn(const E (&values)[N], const std::optional<QString> &text, E fallback)
{
    if (!text)
        return fallback;
    for (const E value : values) {
        if (wire(value) == *text)
            return value;
    }
    return fallback;
}

// A new enumerator must be added to its table as well as to wire(); otherwise its text is written
// correctly but reads back as the fallback.
constexpr CredentialState kCredentialStates[] = {CredentialState::invited, CredentialState::active,
                                                 CredentialState::other, CredentialState::unknown};
constexpr MemberOrigin kOrigins[] = {MemberOrigin::site, MemberOrigin::partner, MemberOrigin::staff};
constexpr AddMemberOutcome kOutcomes[] = {AddMemberOutcome::created, AddMemberOutcome::addedExisting,
                                          AddMemberOutcome::alreadyMember};

} // namespace

QString wire(CredentialState state)
{
    switch (state) {
    case CredentialState::invited: return u"invited"_s;
    case CredentialState::active: return u"active"_s;
    case CredentialState::other: return u"other"_s;
    // Leaves the switch for the shared return, which also answers for a value outside the
    // enumerators. The other two wire() functions do the same with their fallback value.
    case CredentialState::unknown: break;
    }
    return u"unknown"_s;
}

CredentialState credentialStateFromWire(const std::optional<QString> &text)
{
    return fromWireIn(kCredentialStates, text, CredentialState::unknown);
}

QString wire(MemberOrigin origin)
{
    switch (origin) {
    case MemberOrigin::site: break;
    case MemberOrigin::partner: return u"partner"_s;
    case MemberOrigin::staff: return u"staff"_s;
    }
    return u"site"_s;
}

MemberOrigin memberOriginFromWire(const std::optional<QString> &text)
{
    // A member with a missing or unknown origin counts as belonging to the site.
    return fromWireIn(kOrigins, text, MemberOrigin::site);
}

QString wire(AddMemberOutcome outcome)
{
    switch (outcome) {
    case AddMemberOutcome::created: return u"created"_s;
    // The wire spelling has an underscore, unlike the enumerator. Changing it here also changes
    // what addMemberOutcomeFromWire accepts.
    case AddMemberOutcome::addedExisting: return u"added_existing"_s;
    case AddMemberOutcome::alreadyMember: break;
    }
    return u"already_member"_s;
}

AddMemberOutcome addMemberOutcomeFromWire(const std::optional<QString> &text)
{
    // An unknown outcome falls back to the value that does not claim anyone was added.
    return fromWireIn(kOutcomes, text, AddMemberOutcome::alreadyMember);
}

MemberPhone MemberPhone::fromJson(const QJsonObject &json)
{
    MemberPhone phone;
    phone.masked = jsonOptionalText(json.value("masked"_L1)).value_or(QString());
    // Only a JSON true counts as verified; absent, null, 1 or the text "true" gives false without
    // an error.
    phone.verified = json.value("verified"_L1) == QJsonValue(true);
    return phone;
}

TeamMember TeamMember::fromJson(const QJsonObject &json)
{
    static constexpr char owner[] = "TeamMember";
    TeamMember member;
    // An absent username or e-mail becomes an empty text, so code that builds a path from the
    // username can meet an empty one.
    member.username = optionalText(json, u"username"_s, owner).value_or(QString());
    member.email = optionalText(json, u"email"_s, owner).value_or(QString());
    (void)optionalText(json, u"sub"_s, owner); // checked, not kept
    member.name = jsonNonBlankText(json.value("name"_L1));
    // A missing role is passed on as an empty text, so flRoleFromClaim decides the result, not the
    // field's default.
    member.role = flRoleFromClaim(optionalText(json, u"role"_s, owner).value_or(QString()));
    const QJsonValue enabled = json.value("enabled"_L1);
    // Absent or null keeps the default of true, so a member is disabled only by an explicit false.
    if (!enabled.isUndefined() && !enabled.isNull()) {
        if (!enabled.isBool())
            throw ModelTypeError(u"TeamMember.enabled is not a boolean"_s, u"enabled"_s, u"is not a boolean"_s);
        member.enabled = enabled.toBool();
    }
    member.origin = memberOriginFromWire(optionalText(json, u"origin"_s, owner));
    member.originLabel = optionalText(json, u"origin_label"_s, owner);
    member.credential = credentialStateFromWire(jsonOptionalText(json.value("credential"_L1)));
    member.state = accountStateFromWire(jsonOptionalText(json.value("state"_L1)));
    member.lastSignIn = parseWireInstant(json.value("last_sign_in"_L1));
    member.lastSeen = parseWireInstant(json.value("last_seen"_L1));
    member.invitedAt = parseWireInstant(json.value("invited_at"_L1));
    const QJsonValue phone = json.value("phone"_L1);
    // A phone that is not an object leaves the field none instead of failing the whole member.
    if (phone.isObject())
        member.phone = MemberPhone::fromJson(phone.toObject());
    return member;
}

AddMemberResult AddMemberResult::fromJson(const QJsonObject &json)
{
    AddMemberResult result;
    result.outcome = addMemberOutcomeFromWire(optionalText(json, u"outcome"_s, "AddMemberResult"));
    const QJsonValue member = json.value("member"_L1);
    // Absent and null pass this test, and toObject() then gives an empty object, so the member is
    // read from no keys: empty texts and enabled true. The check is needed because toObject()
    // would turn a list or a text into the same empty object without notice.
    if (!member.isUndefined() && !member.isNull() && !member.isObject())
        throw ModelTypeError(u"AddMemberResult.member is not an object"_s, u"member"_s, u"is not an object"_s);
    result.member = TeamMember::fromJson(member.toObject());
    return result;
}

PartnerSite PartnerSite::fromJson(const QJsonObject &json)
{
    // Braced initializers are evaluated left to right, so when both fields have a wrong type the
    // error names the slug.
    return PartnerSite{optionalText(json, u"slug"_s, "PartnerSite").value_or(QString()),
                       optionalText(json, u"name"_s, "PartnerSite").value_or(QString())};
}

PartnerSummary PartnerSummary::fromJson(const QJsonObject &json)
{
    PartnerSummary partner;
    partner.slug = optionalText(json, u"slug"_s, "PartnerSummary").value_or(QString());
    partner.name = optionalText(json, u"name"_s, "PartnerSummary").value_or(QString());
    const QJsonValue sites = json.value("sites"_L1);
    if (sites.isUndefined() || sites.isNull())
        return partner;
    if (!sites.isArray())
        throw ModelTypeError(u"PartnerSummary.sites is not a list"_s, u"sites"_s, u"is not a list"_s);
    const QJsonArray array = sites.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // A bad site fails the whole partner, unlike readEach in the team client, which drops
        // single elements. The index goes into the error, as in "sites[2]".
        if (!array.at(i).isObject())
            throw ModelTypeError(u"PartnerSummary.sites[%1] is not an object"_s.arg(i),
                                 u"sites[%1]"_s.arg(i), u"is not an object"_s);
        partner.sites.append(PartnerSite::fromJson(array.at(i).toObject()));
    }
    return partner;
}

} // namespace korvo

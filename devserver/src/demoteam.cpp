/*
 * Keeps the teams of two demo sites and one partner in memory and answers reads and writes on them
 * with a status and a JSON body. A write that carries claims looks up its team, asks refuseChange
 * whether the caller may act, changes the list in place and leaves a line in m_lastEvent. Each
 * list holds its own copies, so a person in two teams has two independent entries. The order of
 * the checks decides which refusal a caller gets to see, and a refused request leaves the teams as
 * they were.
 */
#include "demoteam.h"

#include <QRegularExpression>

namespace korvo::dev {
using namespace Qt::StringLiterals;

namespace {

// The ranks are compared as numbers, so their order carries the rights: refuseChange lets a caller
// below rank 3 act only on roles strictly lower than their own. An unknown name gives -1, which
// callerRank passes on as no role and refuseChange answers with invalid_role.
int roleRank(const QString &wire)
{
    if (wire == u"client_admin"_s)
        return 2;
    if (wire == u"manager"_s)
        return 1;
    if (wire == u"operator"_s)
        return 0;
    return -1;
}

// The time is turned to UTC first, so the text ends in Z whatever zone the value was made in.
// Qt::ISODate leaves out the milliseconds.
QString isoText(const std::optional<QDateTime> &at)
{
    return at ? at->toUTC().toString(Qt::ISODate) : QString();
}

// New invitees have no name, so refusals fall back to the address rather than start with a blank.
QString displayOf(const DemoTeamMember &member)
{
    return member.name.isEmpty() ? member.email : member.name;
}

// "+1 ••• ••• 4567": the country code and the last four digits.
QString maskedPhone(const QString &number)
{
    // Drops the leading plus sign; the number must already have one, since it is cut by position
    // and not parsed.
    const QString digits = number.mid(1);
    // Whatever stands before the last ten digits is kept as the country code, or a single digit
    // when there are ten or fewer. +15551234567 has eleven digits, so 11 - 10 = 1 digit is kept
    // and the result starts with +1; a twelve-digit number keeps two.
    return u"+"_s + digits.left(digits.size() > 10 ? digits.size() - 10 : 1) + u" ••• ••• "_s + number.right(4);
}

// Fields not given here keep the defaults of the struct: enabled, origin "site", active, and no
// times, which is how someone who never signed in looks.
DemoTeamMember person(QString username, QString email, QString name, QString role)
{
    DemoTeamMember member;
    member.username = std::move(username);
    member.email = std::move(email);
    member.name = std::move(name);
    member.role = std::move(role);
    return member;
}

} // namespace

QString maskedPhoneText(const QString &number) { return maskedPhone(number); }

QJsonObject DemoTeamMember::toJson() const
{
    QJsonObject json{{u"username"_s, username}, {u"email"_s, email}, {u"role"_s, role}, {u"enabled"_s, enabled},
                     {u"origin"_s, origin},     {u"state"_s, state}, {u"credential"_s, credential}};
    // Name, origin label and phone are left out when not set, while the three times below are
    // always present and null when unknown.
    if (!name.isEmpty())
        json.insert(u"name"_s, name);
    if (!originLabel.isEmpty())
        json.insert(u"origin_label"_s, originLabel);
    // The optional is tested here because the empty string from isoText would go out as a string,
    // not as null.
    json.insert(u"last_sign_in"_s, lastSignIn ? QJsonValue(isoText(lastSignIn)) : QJsonValue());
    json.insert(u"last_seen"_s, lastSeen ? QJsonValue(isoText(lastSeen)) : QJsonValue());
    json.insert(u"invited_at"_s, invitedAt ? QJsonValue(isoText(invitedAt)) : QJsonValue());
    if (phoneMasked)
        json.insert(u"phone"_s, QJsonObject{{u"masked"_s, *phoneMasked}, {u"verified"_s, phoneVerified}});
    return json;
}

TeamAnswer teamRefusal(int status, const QString &code, const QString &detail)
{
    return {status, QJsonObject{{u"detail"_s, QJsonObject{{u"code"_s, code}, {u"detail"_s, detail}}}}};
}

// The clock is kept by reference and must outlive this object. It is read once here, so all the
// times below are fixed offsets from the same moment and grow older as the clock moves on.
DemoTeams::DemoTeams(Clock &clock)
    : m_clock(clock)
{
    const QDateTime now = m_clock.nowUtc();
    // Works on a copy and returns it, so calls can be nested around person(). Without a sign-in
    // age, the sign-in is put half an hour before the last activity: seen 240 seconds ago means
    // signed in 240 + 1800 = 2040 seconds ago.
    const auto seen = [&now](DemoTeamMember m, qint64 secondsAgo, qint64 signInAgo = -1) {
        m.lastSeen = now.addSecs(-secondsAgo);
        m.lastSignIn = now.addSecs(-(signInAgo < 0 ? secondsAgo + 1800 : signInAgo));
        return m;
    };
    // An origin other than "site" also puts the entry out of reach of setRole, remove and
    // siteMember, which pass over it.
    const auto partnerPerson = [](DemoTeamMember m) {
        m.origin = u"partner"_s;
        m.originLabel = QLatin1String(demoPartnerName);
        return m;
    };

    DemoTeamMember demo = seen(person(u"demo"_s, u"demo@demo.fernlo.example"_s, u"Fernlo demo"_s, u"manager"_s), 40);
    DemoTeamMember ada = seen(person(u"ada"_s, u"ada@north-basin.example"_s, u"Ada Brandt"_s, u"manager"_s), 240);
    ada.phoneMasked = u"+1 ••• ••• 0142"_s;
    ada.phoneVerified = true;
    DemoTeamMember otto = seen(person(u"otto"_s, u"otto@north-basin.example"_s, u"Otto Kern"_s, u"operator"_s), 3 * 3600);
    DemoTeamMember ingrid =
        seen(person(u"ingrid"_s, u"ingrid@north-basin.example"_s, u"Ingrid Holm"_s, u"client_admin"_s), 26 * 3600);
    ingrid.phoneMasked = u"+1 ••• ••• 7731"_s;
    ingrid.phoneVerified = true;
    DemoTeamMember marek =
        seen(person(u"marek"_s, u"marek@north-basin.example"_s, u"Marek Nowak"_s, u"manager"_s), 9 * 86400);
    marek.state = u"reset_required"_s;
    DemoTeamMember priya = seen(person(u"priya"_s, u"priya@north-basin.example"_s, u"Priya Raman"_s, u"operator"_s), 7);
    priya.phoneMasked = u"+44 ••• ••• 2290"_s;
    DemoTeamMember tom = seen(person(u"tom"_s, u"tom@north-basin.example"_s, QString(), u"operator"_s), 50 * 86400);
    // Not wrapped in seen(), so both activity times stay empty and are sent as null. The "invited"
    // credential is what makes resetPassword refuse this member.
    DemoTeamMember lena = person(u"lena"_s, u"lena@north-basin.example"_s, u"Lena Fischer"_s, u"operator"_s);
    lena.state = u"invited"_s;
    lena.credential = u"invited"_s;
    lena.invitedAt = now.addSecs(-2 * 86400);
    DemoTeamMember jo = person(u"jo"_s, u"jo@north-basin.example"_s, u"Jo Park"_s, u"operator"_s);
    // Only the stored state marks the invite as expired; nothing here works it out from invitedAt.
    jo.state = u"invite_expired"_s;
    jo.credential = u"invited"_s;
    jo.invitedAt = now.addSecs(-12 * 86400);
    DemoTeamMember sam = seen(person(u"sam"_s, u"sam@north-basin.example"_s, u"Sam Reyes"_s, u"operator"_s), 80 * 86400);
    sam.enabled = false;
    sam.state = u"disabled"_s;
    DemoTeamMember rui = seen(partnerPerson(person(u"rui"_s, u"rui@aquaserv.example"_s, u"Rui Costa"_s, u"client_admin"_s)), 1800);
    DemoTeamMember mia = seen(partnerPerson(person(u"mia"_s, u"mia@aquaserv.example"_s, u"Mia Lund"_s, u"operator"_s)), 5 * 3600);
    DemoTeamMember staff = seen(person(u"staff"_s, QLatin1String(staffEmail), u"Fernlo support"_s, u"client_admin"_s), 4 * 86400);
    staff.origin = u"staff"_s;
    staff.originLabel = QLatin1String(staffLabel);
    // Listed twice by the backend, with two roles: the app folds them.
    DemoTeamMember tomAgain = tom;
    tomAgain.role = u"manager"_s;

    // The order of this list is the order in which siteTeam sends the members.
    m_sites.insert(QLatin1String(northBasin),
                   {ingrid, ada, demo, marek, otto, priya, tom, lena, jo, sam, rui, mia, staff, tomAgain});
    DemoTeamMember nora =
        seen(person(u"nora"_s, u"nora@south-works.example"_s, u"Nora Quinn"_s, u"client_admin"_s), 3 * 86400);
    DemoTeamMember ben = seen(person(u"ben"_s, u"ben@south-works.example"_s, u"Ben Adler"_s, u"operator"_s), 15 * 60);
    DemoTeamMember kai = person(u"kai"_s, u"kai@south-works.example"_s, QString(), u"operator"_s);
    // This state is one of the three that resendInvite accepts, so a first invitation can be sent
    // through it.
    kai.state = u"not_invited"_s;
    kai.credential = u"other"_s;
    // An operator whose account has no beta access (demopeople.h).
    DemoTeamMember bea = seen(person(u"bea"_s, u"bea@south-works.example"_s, u"Bea Lindqvist"_s, u"operator"_s), 6 * 86400);
    m_sites.insert(QLatin1String(southWorks), {nora, demo, ben, bea, kai, rui, staff});

    DemoTeamMember rafa = seen(person(u"rafa"_s, u"rafa@aquaserv.example"_s, u"Rafa Ortiz"_s, u"manager"_s), 2 * 3600);
    // Within the partner's own team these people are its own members, so their origin goes back to
    // "site". Otherwise setRole and remove would never match them there.
    auto partnerOwn = [](DemoTeamMember m) {
        m.origin = u"site"_s;
        m.originLabel.clear();
        return m;
    };
    m_partners.insert(QLatin1String(demoPartner), {partnerOwn(rui), rafa, partnerOwn(mia)});
}

// Super admins get rank 3 at any team before the slug is looked at. The claim must be the JSON
// value true; a string or a number doesn't count. Sites and partners have separate role claims, so
// a role at a partner gives no rank at its sites through this method.
int DemoTeams::callerRank(const QJsonObject &claims, const Team &team) const
{
    if (claims.value(u"fl_super_admin"_s) == QJsonValue(true))
        return 3;
    const QString key = team.partner ? u"fl_partner_roles"_s : u"fl_roles"_s;
    const QJsonObject roles = claims.value(key).toObject();
    return roles.contains(team.slug) ? roleRank(roles.value(team.slug).toString()) : -1;
}

// Returns null for an unknown slug, which callers must test. The pointer leads into the hash and
// holds as long as no team is added or removed; the constructor is the only place that inserts
// one.
QList<DemoTeamMember> *DemoTeams::members(const Team &team)
{
    auto &teams = team.partner ? m_partners : m_sites;
    const auto it = teams.find(team.slug);
    return it == teams.end() ? nullptr : &*it;
}

const QList<DemoTeamMember> *DemoTeams::members(const Team &team) const
{
    const auto &teams = team.partner ? m_partners : m_sites;
    const auto it = teams.constFind(team.slug);
    return it == teams.constEnd() ? nullptr : &*it;
}

// An unknown site is answered with 404 before the rights are checked. Rank 1 is the least that may
// look, so operators are refused.
TeamAnswer DemoTeams::siteTeam(const QJsonObject &claims, const QString &site) const
{
    const Team team{false, site};
    const QList<DemoTeamMember> *list = members(team);
    if (!list)
        return teamRefusal(404, u"site_not_found"_s, u"No such site."_s);
    if (callerRank(claims, team) < 1)
        return teamRefusal(403, u"forbidden"_s, u"Only managers see the site's team."_s);
    QJsonArray out;
    for (const DemoTeamMember &member : *list)
        out.append(member.toJson());
    return {200, out};
}

// Unlike siteTeam, any known role is enough to read the list, operators included; changing it
// needs rank 2 in refuseChange.
TeamAnswer DemoTeams::partnerTeam(const QJsonObject &claims, const QString &partner) const
{
    const Team team{true, partner};
    const QList<DemoTeamMember> *list = members(team);
    if (!list)
        return teamRefusal(404, u"partner_not_found"_s, u"No such partner."_s);
    if (callerRank(claims, team) < 0)
        return teamRefusal(403, u"forbidden"_s, u"You have no role at this partner."_s);
    QJsonArray out;
    for (const DemoTeamMember &member : *list)
        out.append(member.toJson());
    return {200, out};
}

// A caller with no link to the partner gets 200 and an empty list, not a refusal. A super admin, a
// role at the partner or a role at either of its sites makes it visible, and the role's name isn't
// looked at.
TeamAnswer DemoTeams::partners(const QJsonObject &claims) const
{
    const bool staff = claims.value(u"fl_super_admin"_s) == QJsonValue(true);
    const QJsonObject siteRoles = claims.value(u"fl_roles"_s).toObject();
    const bool partnerRole = claims.value(u"fl_partner_roles"_s).toObject().contains(QLatin1String(demoPartner));
    const QStringList sites{QLatin1String(northBasin), QLatin1String(southWorks)};
    bool visible = staff || partnerRole;
    for (const QString &site : sites)
        visible = visible || siteRoles.contains(site);
    if (!visible)
        return {200, QJsonArray()};
    QJsonArray siteList;
    siteList.append(QJsonObject{{u"slug"_s, QLatin1String(northBasin)}, {u"name"_s, u"North Basin Water Works"_s}});
    siteList.append(QJsonObject{{u"slug"_s, QLatin1String(southWorks)}, {u"name"_s, u"South Works Treatment Plant"_s}});
    return {200, QJsonArray{QJsonObject{
                     {u"slug"_s, QLatin1String(demoPartner)}, {u"name"_s, QLatin1String(demoPartnerName)}, {u"sites"_s, siteList}}}};
}

// Returns nothing when the change may go ahead. `role` is the role being given, or the one the
// member holds now, and `member` is null for an invitation, where there is no entry yet to check.
std::optional<TeamAnswer> DemoTeams::refuseChange(const QJsonObject &claims, const Team &team,
                                                  const DemoTeamMember *member, const QString &role) const
{
    const int rank = callerRank(claims, team);
    // A partner's team takes a client admin to manage, a site's team only a manager.
    const int needed = team.partner ? 2 : 1;
    if (rank < needed)
        return teamRefusal(403, u"forbidden"_s, u"You can't manage this team."_s);
    if (roleRank(role) < 0)
        return teamRefusal(400, u"invalid_role"_s, u"Unknown role."_s);
    // Equal rank is refused too: a client admin (2) can handle managers (1) and operators (0) but
    // no other client admin, and a manager only operators. Super admins (3) skip this test and can
    // handle all three roles.
    if (rank < 3 && roleRank(role) >= rank)
        return teamRefusal(403, u"forbidden"_s, u"You can't manage members of that role."_s);
    if (!member)
        return std::nullopt;
    // People are matched by address, as the claims are read for no username here. This holds for
    // super admins as well.
    if (member->email.compare(claims.value(u"email"_s).toString(), Qt::CaseInsensitive) == 0)
        return teamRefusal(403, u"forbidden"_s, u"You can't change your own access."_s);
    if (member->origin != u"site"_s)
        return teamRefusal(403, u"forbidden"_s, displayOf(*member) + u" is managed by "_s + member->originLabel + u", not here."_s);
    return std::nullopt;
}

QString DemoTeams::freeUsername(const QString &email) const
{
    QString base = email.section(u'@', 0, 0).toLower();
    base.remove(QRegularExpression(u"[^a-z0-9._-]"_s));
    if (base.isEmpty())
        base = u"member"_s;
    // Looks through the sites and the partners alike, since one username stands for the same
    // person in whichever team it appears.
    const auto taken = [this](const QString &name) {
        for (const auto *teams : {&m_sites, &m_partners}) {
            for (const QList<DemoTeamMember> &list : *teams) {
                for (const DemoTeamMember &m : list) {
                    if (m.username == name)
                        return true;
                }
            }
        }
        return false;
    };
    QString name = base;
    // Numbering starts at 2: with tom taken, the next one is tom2, then tom3.
    for (int n = 2; taken(name); ++n)
        name = base + QString::number(n);
    return name;
}

// Adds an entry to the team. Rights and role are checked before the address, so a caller without
// rights gets 403 even for a malformed one.
TeamAnswer DemoTeams::invite(const QJsonObject &claims, const Team &team, const QJsonObject &body)
{
    QList<DemoTeamMember> *list = members(team);
    if (!list)
        return teamRefusal(404, u"not_found"_s, u"No such team."_s);
    const QString email = body.value(u"email"_s).toString().trimmed().toLower();
    const QString role = body.value(u"role"_s).toString();
    if (const auto refusal = refuseChange(claims, team, nullptr, role))
        return *refusal;
    static const QRegularExpression address(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    if (!address.match(email).hasMatch())
        return teamRefusal(400, u"invalid_email"_s, u"Enter a valid e-mail address."_s);
    // A repeated invitation answers 200 with the entry as it stands, and the role asked for isn't
    // applied. Only members of origin "site" count, so someone listed here through the partner can
    // still be added in their own right.
    for (const DemoTeamMember &member : *list) {
        if (member.email.compare(email, Qt::CaseInsensitive) == 0 && member.origin == u"site"_s) {
            m_lastEvent = u"team: %1 already belongs to %2"_s.arg(email, team.slug);
            return {200, QJsonObject{{u"outcome"_s, u"already_member"_s}, {u"member"_s, member.toJson()}}};
        }
    }
    // Someone known elsewhere keeps their account.
    std::optional<DemoTeamMember> known;
    // The search covers the partners too, and again only origin "site", so a copied entry is never
    // one marked as partner or staff. The hash has no fixed order; when several teams know the
    // address, any of their entries may be the one found.
    for (const auto *teams : {&m_sites, &m_partners}) {
        for (const QList<DemoTeamMember> &other : *teams) {
            for (const DemoTeamMember &m : other) {
                if (!known && m.email.compare(email, Qt::CaseInsensitive) == 0 && m.origin == u"site"_s)
                    known = m;
            }
        }
    }
    DemoTeamMember added;
    QString outcome;
    if (known) {
        // The whole entry is copied, with username, state, times and phone, and only the role is
        // replaced. Later changes to the copy don't reach the other team.
        added = *known;
        added.role = role;
        outcome = u"added_existing"_s;
    } else {
        // The username has to be picked before the entry joins the list, or it would find itself
        // taken.
        added = person(freeUsername(email), email, QString(), role);
        added.state = u"invited"_s;
        added.credential = u"invited"_s;
        added.invitedAt = m_clock.nowUtc();
        outcome = u"created"_s;
    }
    list->append(added);
    m_lastEvent = u"team: invited %1 to %2 as %3 (%4)"_s.arg(email, team.slug, role, outcome);
    return {201, QJsonObject{{u"outcome"_s, outcome}, {u"member"_s, added.toJson()}}};
}

// The caller names the role they believe the member has. If it has changed meanwhile, no entry
// matches and the answer is 409, so an outdated page can't overwrite a newer change. It also picks
// the right entry when one username is listed with two roles.
TeamAnswer DemoTeams::setRole(const QJsonObject &claims, const Team &team, const QString &username,
                              const QJsonObject &body)
{
    QList<DemoTeamMember> *list = members(team);
    if (!list)
        return teamRefusal(404, u"not_found"_s, u"No such team."_s);
    const QString current = body.value(u"current_role"_s).toString();
    const QString next = body.value(u"new_role"_s).toString();
    for (DemoTeamMember &member : *list) {
        if (member.username != username || member.role != current || member.origin != u"site"_s)
            continue;
        // Both the old and the new role must be within the caller's rights. The first check stops
        // a manager from demoting another manager, the second from promoting an operator to
        // manager.
        if (const auto refusal = refuseChange(claims, team, &member, current))
            return *refusal;
        if (const auto refusal = refuseChange(claims, team, &member, next))
            return *refusal;
        member.role = next;
        m_lastEvent = u"team: %1 at %2 is now %3"_s.arg(username, team.slug, next);
        return {204, QJsonValue()};
    }
    return teamRefusal(409, u"conflict"_s, u"That has already changed."_s);
}

// Username and role together select the entry, so for someone listed twice only the entry with
// that role goes. As in setRole, no match means 409.
TeamAnswer DemoTeams::remove(const QJsonObject &claims, const Team &team, const QString &username, const QString &role)
{
    QList<DemoTeamMember> *list = members(team);
    if (!list)
        return teamRefusal(404, u"not_found"_s, u"No such team."_s);
    // Goes by index because removeAt needs one. `member` refers into the list and must not be used
    // after the removal.
    for (qsizetype i = 0; i < list->size(); ++i) {
        const DemoTeamMember &member = list->at(i);
        if (member.username != username || member.role != role || member.origin != u"site"_s)
            continue;
        if (const auto refusal = refuseChange(claims, team, &member, role))
            return *refusal;
        // Only a super admin gets this far with a client admin, as refuseChange stops equal ranks.
        // A disabled one can go without the count, since they weren't part of it.
        if (role == u"client_admin"_s && member.enabled) {
            int admins = 0;
            // Partner people count as client admins of the site, staff don't. In the starting data
            // North Basin has two, ingrid and rui, so ingrid can be removed, while the partner's
            // team has only rui and answers 409.
            for (const DemoTeamMember &m : *list)
                admins += m.role == u"client_admin"_s && m.enabled && m.origin != u"staff"_s ? 1 : 0;
            if (admins <= 1)
                return teamRefusal(409, u"last_client_admin"_s,
                                   displayOf(member) + u" is the only client admin. Make someone else client admin first."_s);
        }
        m_lastEvent = u"team: removed %1 (%2) from %3"_s.arg(username, role, team.slug);
        list->removeAt(i);
        return {204, QJsonValue()};
    }
    return teamRefusal(409, u"conflict"_s, u"That has already changed."_s);
}

namespace {

// The member of `list` named `username` (site origin), or null.
DemoTeamMember *siteMember(QList<DemoTeamMember> *list, const QString &username)
{
    // Takes the result of members() unchecked, so an unknown site and an unknown member end in the
    // same 404.
    if (!list)
        return nullptr;
    // The first match wins when a username is listed twice.
    for (DemoTeamMember &member : *list) {
        if (member.username == username && member.origin == u"site"_s)
            return &member;
    }
    return nullptr;
}

} // namespace

// Sets or removes a member's phone. Only the masked form is stored, so the full number can't be
// read back later.
TeamAnswer DemoTeams::setPhone(const QJsonObject &claims, const QString &site, const QString &username,
                               const QJsonObject &body)
{
    const Team team{false, site};
    DemoTeamMember *member = siteMember(members(team), username);
    if (!member)
        return teamRefusal(404, u"member_not_found"_s, u"No such member."_s);
    // The member's present role is passed, as the role itself stays the same: the caller must
    // outrank it.
    if (const auto refusal = refuseChange(claims, team, member, member->role))
        return *refusal;
    const QJsonValue number = body.value(u"number_e164"_s);
    // Only an explicit null removes the phone. A missing key is undefined, not null, and ends in
    // the 400 below.
    if (number.isNull()) {
        member->phoneMasked.reset();
        member->phoneVerified = false;
        m_lastEvent = u"team: removed the phone of %1 at %2"_s.arg(username, site);
        return {204, QJsonValue()};
    }
    // A plus sign, a first digit other than 0 and 7 to 15 digits in all.
    static const QRegularExpression e164(u"^\\+[1-9]\\d{6,14}$"_s);
    if (!number.isString() || !e164.match(number.toString()).hasMatch())
        return teamRefusal(400, u"invalid_phone"_s, u"Enter the number in international format, like +15551234567."_s);
    member->phoneMasked = maskedPhone(number.toString());
    // A new number starts unverified, even if the old one had been verified.
    member->phoneVerified = false;
    m_lastEvent = u"team: set the phone of %1 at %2 to %3"_s.arg(username, site, *member->phoneMasked);
    return {204, QJsonValue()};
}

// Hands out a copy, so callers can keep it across later writes.
QList<DemoTeamMember> DemoTeams::membersOf(const Team &team) const
{
    const QList<DemoTeamMember> *list = members(team);
    return list ? *list : QList<DemoTeamMember>();
}

// An unverified phone counts as well, and so do members of any origin, unlike in siteMember.
bool DemoTeams::hasPhone(const QString &site, const QString &username) const
{
    const QList<DemoTeamMember> *list = members(Team{false, site});
    if (!list)
        return false;
    for (const DemoTeamMember &member : *list) {
        if (member.username == username && member.phoneMasked)
            return true;
    }
    return false;
}

// Marks the number as verified at once, where setPhone leaves it unverified. The format isn't
// checked here, so `number` must already be E.164 for the mask to come out right.
bool DemoTeams::importPhone(const QString &site, const QString &username, const QString &number)
{
    DemoTeamMember *member = siteMember(members(Team{false, site}), username);
    if (!member)
        return false;
    member->phoneMasked = maskedPhone(number);
    member->phoneVerified = true;
    m_lastEvent = u"team: imported the on-call phone %1 for %2 at %3"_s.arg(*member->phoneMasked, username, site);
    return true;
}

TeamAnswer DemoTeams::resetPassword(const QJsonObject &claims, const QString &site, const QString &username)
{
    const Team team{false, site};
    DemoTeamMember *member = siteMember(members(team), username);
    if (!member)
        return teamRefusal(404, u"member_not_found"_s, u"No such member."_s);
    if (const auto refusal = refuseChange(claims, team, member, member->role))
        return *refusal;
    // Someone still invited has no password to reset. The test is on the credential, not the
    // state, so an expired invite is caught too.
    if (member->credential == u"invited"_s)
        return teamRefusal(409, u"not_signed_up"_s, displayOf(*member) + u" hasn't set a password yet. Resend the invite instead."_s);
    member->state = u"reset_required"_s;
    m_lastEvent = u"team: sent a password reset to %1 (%2)"_s.arg(member->email, site);
    return {204, QJsonValue()};
}

TeamAnswer DemoTeams::resendInvite(const QJsonObject &claims, const QString &site, const QString &username)
{
    const Team team{false, site};
    DemoTeamMember *member = siteMember(members(team), username);
    if (!member)
        return teamRefusal(404, u"member_not_found"_s, u"No such member."_s);
    if (const auto refusal = refuseChange(claims, team, member, member->role))
        return *refusal;
    // "invited" is accepted as well, so an invitation that is still open can be sent again.
    if (member->state != u"invited"_s && member->state != u"invite_expired"_s && member->state != u"not_invited"_s)
        return teamRefusal(409, u"already_active"_s, displayOf(*member) + u" has already signed in."_s);
    // State, credential and time are set together: an expired or never invited member becomes a
    // plain invited one, and resetPassword refuses them from then on.
    member->state = u"invited"_s;
    member->credential = u"invited"_s;
    member->invitedAt = m_clock.nowUtc();
    m_lastEvent = u"team: sent the invitation to %1 (%2) again"_s.arg(member->email, site);
    return {204, QJsonValue()};
}

} // namespace korvo::dev

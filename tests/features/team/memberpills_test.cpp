// The member sheet's words and pills, by account state, origin and on-call
// state: the tables a person reads on the sheet and in the roster rows.
#include "features/team/state/memberpills.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Builds team members in memory and compares the pills, access words, credential action, origin
// text and channel sentence worked out from them with literal values. member() makes the subjects,
// always with the manager role, while pill() and attentionPill() make most of the expected pills.
// A test then changes single fields, such as credential or originLabel, to reach the cases the
// helper has no argument for. No state is shared between the tests, so their order does not
// matter.
TeamMember member(AccountState state, bool enabled = true, MemberOrigin origin = MemberOrigin::site)
{
    TeamMember m;
    m.username = u"ann"_s;
    m.email = u"ann@example.com"_s;
    m.role = FlRole::manager;
    m.state = state;
    m.enabled = enabled;
    m.origin = origin;
    return m;
}

// The kind is role for state, origin, "On call" and "You" pills as well, not just for the role
// itself. An expected pill of another kind has to come from attentionPill() or be written out in
// full.
TeamPill pill(const QString &label, RoleEmphasis emphasis = RoleEmphasis::neutral, bool muted = false)
{
    return TeamPill{TeamPill::Kind::role, label, emphasis, muted};
}

TeamPill attentionPill(const QString &label) { return TeamPill{TeamPill::Kind::attention, label, RoleEmphasis::neutral, false}; }

} // namespace

namespace korvo {
// gtest finds this overload through the namespace of its argument, so it has to stay in korvo; in
// the unnamed namespace above it would not be found. Kind and emphasis print as numbers, and
// ":muted" appears only when the flag is set.
void PrintTo(const TeamPill &p, std::ostream *os)
{
    *os << int(p.kind) << ":" << p.label.toStdString() << ":" << int(p.emphasis) << (p.muted ? ":muted" : "");
}
} // namespace korvo

TEST(MemberPills, RolesHaveTheirLabelDescriptionAndEmphasis)
{
    EXPECT_EQ(rolePillFor(FlRole::operatorRole), pill(u"Operator"_s));
    EXPECT_EQ(rolePillFor(FlRole::manager), pill(u"Manager"_s, RoleEmphasis::secondary));
    EXPECT_EQ(rolePillFor(FlRole::clientAdmin), pill(u"Client admin"_s, RoleEmphasis::primary));
    EXPECT_EQ(roleDescription(FlRole::clientAdmin), u"Everything a manager can do, plus manage managers."_s);
}

// One row per received state, for a site member who is not the viewer and
// a viewer who may manage credentials.
TEST(MemberPills, ByAccountState)
{
    // An empty statePill or credential means that none is expected. hasSubtitle checks only that a
    // subtitle exists, not its words.
    struct Case {
        AccountState state;
        bool enabled;
        std::optional<TeamPill> statePill;
        QString access;
        bool hasSubtitle;
        std::optional<MemberSheetAction> credential;
    };
    const std::optional<MemberSheetAction> resend = MemberSheetAction::resendInvite;
    const std::optional<MemberSheetAction> reset = MemberSheetAction::resetPassword;
    // The three invitation states offer a resend, active and resetRequired offer a reset, and
    // disabled offers nothing. For unknown the words follow the enabled flag: true reads "Active"
    // but gets no pill, false reads and looks like disabled.
    const QList<Case> cases{
        {AccountState::active, true, pill(u"Active"_s), u"Active"_s, false, reset},
        {AccountState::notInvited, true, pill(u"Not invited"_s), u"Not invited"_s, true, resend},
        {AccountState::invited, true, pill(u"Invited"_s), u"Invited"_s, true, resend},
        {AccountState::inviteExpired, true, attentionPill(u"Invite expired"_s), u"Invite expired"_s, true, resend},
        {AccountState::resetRequired, true, attentionPill(u"Reset required"_s), u"Reset required"_s, true, reset},
        {AccountState::disabled, true, pill(u"Disabled"_s, RoleEmphasis::neutral, true), u"Disabled"_s, true,
         std::nullopt},
        // Unknown: the credential state decides (unknown credential: nothing).
        {AccountState::unknown, true, std::nullopt, u"Active"_s, false, std::nullopt},
        {AccountState::unknown, false, pill(u"Disabled"_s, RoleEmphasis::neutral, true), u"Disabled"_s, true,
         std::nullopt},
    };
    for (const Case &c : cases) {
        const TeamMember m = member(c.state, c.enabled);
        // The enabled flag is part of the trace because unknown has two rows, which the state's
        // name alone would not tell apart.
        SCOPED_TRACE(wire(c.state).toStdString() + (c.enabled ? " enabled" : " not enabled"));
        EXPECT_EQ(statePillFor(m), c.statePill);
        EXPECT_EQ(accessValue(m), c.access);
        EXPECT_EQ(accessSubtitle(m).has_value(), c.hasSubtitle);
        EXPECT_EQ(credentialAction(m, true), c.credential);
        // Without the right to manage credentials the answer is empty in every row, including
        // those that offer a reset or a resend above.
        EXPECT_EQ(credentialAction(m, false), std::nullopt);
    }
    EXPECT_EQ(accessSubtitle(member(AccountState::unknown, false)),
              u"This Fernlo account is signed out of every site. A Fernlo administrator can re-enable it."_s);
}

TEST(MemberPills, CredentialActionOfAnUnknownStateFollowsTheCredential)
{
    TeamMember m = member(AccountState::unknown, false);
    // The member stays not enabled through all three checks, so the differing answers come from
    // the credential alone.
    m.credential = CredentialState::active;
    EXPECT_EQ(credentialAction(m, true), MemberSheetAction::resetPassword) << "even while disabled";
    m.credential = CredentialState::invited;
    EXPECT_EQ(credentialAction(m, true), MemberSheetAction::resendInvite);
    m.credential = CredentialState::other;
    EXPECT_EQ(credentialAction(m, true), std::nullopt);
    // Partner and staff members' credentials are not managed here.
    TeamMember partner = member(AccountState::active, true, MemberOrigin::partner);
    // A site member in this same state gets resetPassword, as the first row of the table above
    // shows, so the empty answer here comes from the origin.
    EXPECT_EQ(credentialAction(partner, true), std::nullopt);
}

TEST(MemberPills, RowStatePillAndHeaderPills)
{
    const TeamMember active = member(AccountState::active);
    EXPECT_EQ(rowStatePillFor(active, true), pill(u"You"_s));
    // An unknown state on an enabled member has no pill of its own, and "You" fills the place. For
    // an invited viewer the state pill wins over "You".
    EXPECT_EQ(rowStatePillFor(member(AccountState::unknown), true), pill(u"You"_s));
    EXPECT_EQ(rowStatePillFor(member(AccountState::invited), true), pill(u"Invited"_s));
    EXPECT_EQ(rowStatePillFor(active, false), pill(u"Active"_s));

    // The viewer's own account: role, state, "You".
    EXPECT_EQ(memberPills(active, true, {}),
              (QList<TeamPill>{pill(u"Manager"_s, RoleEmphasis::secondary), pill(u"Active"_s), pill(u"You"_s)}));

    // A partner member on call and unreachable.
    TeamMember partner = member(AccountState::unknown, true, MemberOrigin::partner);
    partner.originLabel = u"Acme Water"_s;
    // The lists compare in order: role, origin, then the on-call pills. No state pill stands
    // between the first two because this member's state is unknown and enabled. The second true
    // adds the unreachable pill, which has an empty label.
    EXPECT_EQ(memberPills(partner, false, onCallPills(true, true)),
              (QList<TeamPill>{pill(u"Manager"_s, RoleEmphasis::secondary), pill(u"via Acme Water"_s),
                               pill(u"On call"_s, RoleEmphasis::secondary),
                               TeamPill{TeamPill::Kind::unreachable, {}, RoleEmphasis::neutral, false}}));
    // The origin is still partner here; an empty label alone drops the pill, so no bare "via" is
    // shown.
    partner.originLabel = u""_s;
    EXPECT_EQ(originPillFor(partner), std::nullopt);
    EXPECT_TRUE(onCallPills(false, false).isEmpty());
    EXPECT_EQ(onCallPills(true, false), (QList<TeamPill>{pill(u"On call"_s, RoleEmphasis::secondary)}));
}

TEST(MemberPills, OriginReasonAndChannels)
{
    TeamMember partner = member(AccountState::active, true, MemberOrigin::partner);
    partner.originLabel = u"Acme Water"_s;
    EXPECT_EQ(originReason(partner),
              u"Acme Water manages this person's access. Their role applies at every site Acme Water manages."_s);
    EXPECT_EQ(originReason(member(AccountState::active, true, MemberOrigin::staff)),
              u"Brenwick Controls staff. Their access is not managed here."_s);
    // A null and an empty QString compare equal, so this accepts either for a site member.
    EXPECT_EQ(originReason(member(AccountState::active)), QString());

    EXPECT_EQ(channelSentence({u"sms"_s}), u"By text message."_s);
    EXPECT_EQ(channelSentence({u"sms"_s, u"voice"_s, u"email"_s}), u"By text message, phone call and email."_s);
    // A channel without wording of its own appears under its raw name. Known ones are translated,
    // so voice and pager together give "By phone call and pager."
    EXPECT_EQ(channelSentence({u"pager"_s}), u"By pager."_s);
    EXPECT_EQ(channelSentence({u"voice"_s, u"pager"_s}), u"By phone call and pager."_s);
    EXPECT_EQ(channelSentence({}), std::nullopt);
}

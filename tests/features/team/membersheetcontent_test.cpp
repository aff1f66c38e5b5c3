// The member sheet's cards: which cards and rows a member gets by account
// state, origin, rights, on-call state and the viewer.
#include "features/team/state/membersheetcontent.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Feeds hand-built subjects and settings to memberSheetCards and looks up the resulting cards by
// key and rows by title. siteMember() and hub() return fresh values, which a test changes step by
// step before building the cards again. card() and row() return pointers into the list they are
// given, so that list must outlive the pointer. This fixed time serves both as the setting's
// current time and as the base of the on-call snapshot, which keeps the expected ages the same on
// every run.
const QDateTime now(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);

// A manageable operator who is not marked as the viewer. On-call data, phone, invitation time and
// origin are left at their defaults, and several tests rely on that: an untouched onCall reads
// "Unknown" and a missing phone reads "Not set".
MemberSheetSubject siteMember(AccountState state, bool enabled = true)
{
    MemberSheetSubject s;
    s.member.username = u"ann"_s;
    s.member.email = u"ann@example.com"_s;
    s.member.role = FlRole::operatorRole;
    s.member.state = state;
    s.member.enabled = enabled;
    s.canManage = true;
    s.identifier = u"ann@example.com"_s;
    return s;
}

MemberSheetSetting hub(bool canManageCredentials = true)
{
    MemberSheetSetting setting;
    setting.onCallKnown = true;
    // Ninety seconds back, so the caption reads "Updated 1m ago.": the age is cut to whole
    // minutes, not rounded up to two.
    setting.onCallAsOf = now.addSecs(-90);
    setting.siteName = u"North Basin"_s;
    setting.options.canManageCredentials = canManageCredentials;
    setting.now = now;
    return setting;
}

// Keeps the order of the cards, so comparing with a list checks their sequence as well as which
// ones are present.
QStringList cardKeys(const QList<MemberSheetCard> &cards)
{
    QStringList keys;
    for (const MemberSheetCard &card : cards)
        keys.append(card.key);
    return keys;
}

// Gives nullptr when no card has the key, which is how the tests check that a card is absent.
const MemberSheetCard *card(const QList<MemberSheetCard> &cards, const QString &key)
{
    for (const MemberSheetCard &c : cards) {
        if (c.key == key)
            return &c;
    }
    return nullptr;
}

// Searches all cards in order and returns the first row with this title, whichever card it is in.
// Where the card matters, go through card() instead.
const MemberSheetRow *row(const QList<MemberSheetCard> &cards, const QString &title)
{
    for (const MemberSheetCard &c : cards) {
        for (const MemberSheetRow &r : c.rows) {
            if (r.title == title)
                return &r;
        }
    }
    return nullptr;
}

} // namespace

TEST(MemberSheetContent, ByAccountState)
{
    struct Case {
        AccountState state;
        bool enabled;
        QString access;
        bool attention;
        QString credential; // title of the SIGN-IN row, empty without one
        // One flag for both "Last active" and "Last signed in", which are expected to come and go
        // together.
        bool activityRows;
        bool invitedRow;
    };
    // The "Invited" row belongs to the three invitation states. Disabled is marked for attention
    // here, whether it comes from the state itself or from unknown with enabled false. Both
    // unknown rows also lose the activity rows.
    const QList<Case> cases{
        {AccountState::active, true, u"Active"_s, false, u"Reset password"_s, true, false},
        {AccountState::notInvited, true, u"Not invited"_s, false, u"Resend invite"_s, true, true},
        {AccountState::invited, true, u"Invited"_s, false, u"Resend invite"_s, true, true},
        {AccountState::inviteExpired, true, u"Invite expired"_s, true, u"Resend invite"_s, true, true},
        {AccountState::resetRequired, true, u"Reset required"_s, true, u"Reset password"_s, true, false},
        {AccountState::disabled, true, u"Disabled"_s, true, QString(), true, false},
        {AccountState::unknown, true, u"Active"_s, false, QString(), false, false},
        {AccountState::unknown, false, u"Disabled"_s, true, QString(), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(wire(c.state).toStdString() + (c.enabled ? " enabled" : " not enabled"));
        const QList<MemberSheetCard> cards = memberSheetCards(siteMember(c.state, c.enabled), hub());
        // An ASSERT because the next two lines dereference the row. A failure leaves the whole
        // test, so the remaining cases do not run.
        ASSERT_TRUE(row(cards, u"Access"_s));
        EXPECT_EQ(row(cards, u"Access"_s)->value, c.access);
        EXPECT_EQ(row(cards, u"Access"_s)->attention, c.attention);
        const MemberSheetCard *signIn = card(cards, u"signin"_s);
        // A missing card is turned into an empty string, so one comparison covers both the cases
        // with a credential action and those without.
        EXPECT_EQ(signIn ? signIn->rows.first().title : QString(), c.credential);
        EXPECT_EQ(row(cards, u"Last active"_s) != nullptr, c.activityRows);
        EXPECT_EQ(row(cards, u"Last signed in"_s) != nullptr, c.activityRows);
        EXPECT_EQ(row(cards, u"Invited"_s) != nullptr, c.invitedRow);
        // The verification card whatever the rights and state.
        EXPECT_TRUE(card(cards, u"verification"_s));
    }
    // A notInvited member without an invitation time: "Not yet", never-signed-in wording.
    const QList<MemberSheetCard> notInvited = memberSheetCards(siteMember(AccountState::notInvited), hub());
    EXPECT_EQ(row(notInvited, u"Invited"_s)->value, u"Not yet"_s);
    EXPECT_EQ(row(notInvited, u"Last active"_s)->value, u"Never"_s);
}

TEST(MemberSheetContent, ViewerAndManagement)
{
    // The viewer's own account: the note, no view-as.
    MemberSheetSubject self = siteMember(AccountState::active);
    self.canManage = false;
    self.isSelf = true;
    MemberSheetSetting setting = hub();
    // Set although the subject is the viewer: the expected list has no admin card, so being a
    // super admin does not bring view-as on one's own account.
    setting.realSuperAdmin = true;
    QList<MemberSheetCard> cards = memberSheetCards(self, setting);
    EXPECT_EQ(cardKeys(cards), (QStringList{u"access"_s, u"oncall"_s, u"note"_s, u"signin"_s, u"verification"_s}));
    EXPECT_EQ(card(cards, u"note"_s)->rows.first().title,
              u"This is your account. Another client admin has to change your role or remove you."_s);

    // Someone else: MANAGE, and view-as for a real super admin who is not viewing already.
    cards = memberSheetCards(siteMember(AccountState::active), setting);
    EXPECT_EQ(cardKeys(cards),
              (QStringList{u"access"_s, u"oncall"_s, u"manage"_s, u"signin"_s, u"verification"_s, u"admin"_s}));
    EXPECT_EQ(card(cards, u"admin"_s)->rows.first().action, MemberSheetAction::viewAs);
    // realSuperAdmin is still true, so the missing admin card is due to acting alone.
    setting.acting = true;
    EXPECT_FALSE(card(memberSheetCards(siteMember(AccountState::active), setting), u"admin"_s));

    // A role above the viewer's.
    MemberSheetSubject higher = siteMember(AccountState::active);
    // canManage is false as for the viewer's own account, but isSelf is not set, and that selects
    // the other note.
    higher.canManage = false;
    EXPECT_EQ(card(memberSheetCards(higher, hub()), u"note"_s)->rows.first().title,
              u"You can only change roles below your own."_s);

    // A partner member seen from the hub: why, and the partner page when allowed.
    MemberSheetSubject partner = siteMember(AccountState::active);
    partner.canManage = false;
    partner.member.origin = MemberOrigin::partner;
    partner.member.originLabel = u"Acme Water"_s;
    MemberSheetSetting partnerRights = hub();
    partnerRights.options.canManagePartner = true;
    cards = memberSheetCards(partner, partnerRights);
    // hub() grants the credential right, yet neither the sign-in nor the verification card
    // appears: the partner origin rules them out. The origin card takes the place of the note.
    EXPECT_EQ(cardKeys(cards), (QStringList{u"access"_s, u"oncall"_s, u"origin"_s}));
    EXPECT_EQ(row(cards, u"Managed by"_s)->value, u"Acme Water"_s);
    // The link is the second row of the origin card, and its title is made from the member's
    // originLabel.
    EXPECT_EQ(card(cards, u"origin"_s)->rows.at(1).title, u"Manage on the Acme Water team page"_s);
    EXPECT_EQ(card(cards, u"origin"_s)->rows.at(1).action, MemberSheetAction::openPartnerTeam);

    // Opened from the partner screen: no on-call card, no Managed by, no SIGN-IN.
    MemberSheetSetting fromPartner;
    // Starts from a default setting rather than hub(), so no on-call data or rights are filled in.
    fromPartner.siteName = u"Acme Water"_s;
    // With this off, the same partner member gets the plain note card instead of the origin card.
    fromPartner.options.describeOrigin = false;
    fromPartner.now = now;
    cards = memberSheetCards(partner, fromPartner);
    EXPECT_EQ(cardKeys(cards), (QStringList{u"access"_s, u"note"_s}));
    EXPECT_FALSE(row(cards, u"Managed by"_s));
}

TEST(MemberSheetContent, OnCallCard)
{
    MemberSheetSubject s = siteMember(AccountState::active);
    MemberSheetSetting setting = hub();
    // Not in the alerting system.
    QList<MemberSheetCard> cards = memberSheetCards(s, setting);
    // Only the "On call" row is left; with no on-call data for the member there is no "Alerts
    // reach them" row.
    EXPECT_EQ(card(cards, u"oncall"_s)->rows.size(), 1);
    EXPECT_EQ(row(cards, u"On call"_s)->value, u"Unknown"_s);
    EXPECT_EQ(card(cards, u"oncall"_s)->caption, u"Updated 1m ago."_s);

    // On call, reachable by text.
    s.onCall.state = MemberOnCallState::onCall;
    s.onCall.reachable = true;
    s.onCall.channels = {u"sms"_s};
    cards = memberSheetCards(s, setting);
    EXPECT_EQ(row(cards, u"On call"_s)->value, u"Yes, right now"_s);
    EXPECT_EQ(row(cards, u"On call"_s)->subtitle, u"An alarm from North Basin would page them now."_s);
    EXPECT_EQ(row(cards, u"Alerts reach them"_s)->subtitle, u"By text message."_s);

    // Off duty, reachable flag missing: not reachable, marked.
    s.onCall.state = MemberOnCallState::offDuty;
    // Empties the optional rather than setting it to false, so this covers an answer that was
    // never given.
    s.onCall.reachable.reset();
    cards = memberSheetCards(s, setting);
    EXPECT_EQ(row(cards, u"On call"_s)->value, u"No"_s);
    EXPECT_EQ(row(cards, u"Alerts reach them"_s)->value, u"No"_s);
    EXPECT_TRUE(row(cards, u"Alerts reach them"_s)->attention);

    // A demo account on call: no mark.
    s.onCall.state = MemberOnCallState::onCall;
    // reachable is still empty from the step before, which gave a marked "No". The demo flag
    // therefore takes precedence over it.
    s.onCall.demoAccount = true;
    cards = memberSheetCards(s, setting);
    EXPECT_EQ(row(cards, u"Alerts reach them"_s)->value, u"Demo account"_s);
    EXPECT_FALSE(row(cards, u"Alerts reach them"_s)->attention);

    // A snapshot from the future reads as just updated; none without a time.
    setting.onCallAsOf = now.addSecs(300);
    // The snapshot is 300 seconds ahead of now, and the negative age is held at 0.
    EXPECT_EQ(card(memberSheetCards(s, setting), u"oncall"_s)->caption, u"Updated 0s ago."_s);
    setting.onCallAsOf.reset();
    // Only the caption goes; the card itself is still there, unlike in the next step, where
    // onCallKnown is false.
    EXPECT_EQ(card(memberSheetCards(s, setting), u"oncall"_s)->caption, QString());
    setting.onCallKnown = false;
    EXPECT_FALSE(card(memberSheetCards(s, setting), u"oncall"_s));
}

TEST(MemberSheetContent, RoleAndPhoneRows)
{
    MemberSheetSubject s = siteMember(AccountState::active);
    s.hasDuplicateRoles = true;
    QList<MemberSheetCard> cards = memberSheetCards(s, hub());
    EXPECT_EQ(row(cards, u"Role"_s)->value, u"Operator"_s);
    EXPECT_TRUE(row(cards, u"Role"_s)->attention);
    // Only the start of the sentence is fixed, so the rest of the wording can change without
    // touching this test.
    EXPECT_TRUE(row(cards, u"Role"_s)->subtitle.startsWith(u"Two roles are recorded"_s));

    const QString phone = u"Mobile number for verification codes"_s;
    EXPECT_EQ(row(cards, phone)->value, u"Not set"_s);
    s.member.phone = MemberPhone{u"•••• 4567"_s, false};
    cards = memberSheetCards(s, hub());
    EXPECT_EQ(row(cards, phone)->value, u"•••• 4567"_s);
    EXPECT_TRUE(row(cards, phone)->attention);
    // Verified but without a number to show: the value falls back to "Not set", while the subtitle
    // and the missing mark follow the verified flag.
    s.member.phone = MemberPhone{QString(), true};
    cards = memberSheetCards(s, hub());
    EXPECT_EQ(row(cards, phone)->value, u"Not set"_s);
    EXPECT_EQ(row(cards, phone)->subtitle, u"Verified. Texted codes go here when they run a command."_s);
    EXPECT_FALSE(row(cards, phone)->attention);
}

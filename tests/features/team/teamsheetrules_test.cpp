// What the invite, phone and role sheets accept and say.
#include "features/team/state/memberactiontexts.h"
#include "features/team/state/teamsheetrules.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

// Feeds literal input to the free functions behind the team sheets and compares what comes back,
// mostly as whole sentences, so a change of wording shows up here as well as a change of rule.
// Inputs are checked first, then the texts built from a member, a role and a site name, and last
// the write and credential rights. The tests share no state. Inside a test one TeamMember is often
// changed step by step, so there the order of the lines matters.
TEST(TeamSheetRules, InviteEmail)
{
    EXPECT_TRUE(isInviteEmailValid(u"  ann@example.com "_s));
    EXPECT_TRUE(isInviteEmailValid(u"a@b"_s)) << "three characters with @";
    EXPECT_FALSE(isInviteEmailValid(u" a@ "_s)) << "two characters after trimming";
    EXPECT_FALSE(isInviteEmailValid(u"ann.example.com"_s));
    EXPECT_FALSE(isInviteEmailValid(QString()));
}

TEST(TeamSheetRules, ArticlesAndCaption)
{
    // The first letter picks the article in either case, Operator and owner both taking "an". The
    // label keeps its own capitals.
    EXPECT_EQ(withArticle(u"Operator"_s), u"an Operator"_s);
    EXPECT_EQ(withArticle(u"Manager"_s), u"a Manager"_s);
    EXPECT_EQ(withArticle(u"Client admin"_s), u"a Client admin"_s);
    EXPECT_EQ(withArticle(u"owner"_s), u"an owner"_s);
    // An empty label stays empty and does not become a lone "a ".
    EXPECT_EQ(withArticle(QString()), QString());
    // The role's label goes through the same article rule, so operatorRole reads "as an Operator"
    // and manager reads "as a Manager".
    EXPECT_EQ(inviteCaption(u"North Basin"_s, FlRole::operatorRole),
              u"We will email an invitation to this address. They will have access to North Basin as an Operator "
              u"until you remove them."_s);
    EXPECT_TRUE(inviteCaption(u"x"_s, FlRole::manager).endsWith(u"as a Manager until you remove them."_s));
}

TEST(TeamSheetRules, PhoneNumbers)
{
    // Each row drives both functions. The normalised text is expected for refused numbers too,
    // because normalising strips separators without judging the result.
    struct Case {
        QString typed;
        bool valid;
        QString normalised;
    };
    // Spaces, tabs, no-break spaces, brackets, hyphens and dots are dropped, while letters stay.
    // "+1 555 CALL NOW" therefore becomes "+1555CALLNOW" and is refused, not shortened to a number
    // that might pass. A valid number has a plus sign, a first digit other than 0 and 7 to 15
    // digits.
    const QList<Case> cases{
        {u"+1 555 123 4567"_s, true, u"+15551234567"_s},
        {u"+1 (555) 123-4567"_s, true, u"+15551234567"_s},
        {u"+1.555.123.4567"_s, true, u"+15551234567"_s},
        {u"+1\t555\u00a0123 4567"_s, true, u"+15551234567"_s},
        {u"+1234567"_s, true, u"+1234567"_s},                   // 7 digits
        {u"+123456789012345"_s, true, u"+123456789012345"_s},   // 15 digits
        {u"+123456"_s, false, u"+123456"_s},                    // 6 digits
        {u"+1234567890123456"_s, false, u"+1234567890123456"_s}, // 16 digits
        {u"15551234567"_s, false, u"15551234567"_s},            // no plus sign
        {u"+05551234567"_s, false, u"+05551234567"_s},          // first digit 0
        {u"+1 555 CALL NOW"_s, false, u"+1555CALLNOW"_s},
        {QString(), false, QString()},
    };
    for (const Case &c : cases) {
        // The rows share the same two expectations, so the trace is what tells which number
        // failed.
        SCOPED_TRACE(c.typed.toStdString());
        // The check gets the text as typed, not the normalised form, so it has to tolerate
        // separators by itself.
        EXPECT_EQ(isE164(c.typed), c.valid);
        EXPECT_EQ(normaliseE164(c.typed), c.normalised);
    }
}

TEST(TeamSheetRules, PhoneExplanation)
{
    // The member goes through three states: no phone, an unverified one, a verified one. Each
    // gives its own sentence.
    TeamMember m;
    m.email = u"ann@example.com"_s;
    EXPECT_EQ(phoneExplanation(m), u"Texted verification codes for ann@example.com will go to this number. They "
                                   u"have to verify it in the app before it is used."_s);
    // With a number on file the text names the masked old number instead of the email address. The
    // false marks it as unverified, so nothing is said about telling the old number.
    m.phone = MemberPhone{u"•••• 4567"_s, false};
    EXPECT_EQ(phoneExplanation(m),
              u"Replaces •••• 4567. They have to verify the new number in the app before it is used."_s);
    // Only the flag changes here, which ties the added "and the old one is told" to the old number
    // being verified.
    m.phone->verified = true;
    EXPECT_EQ(phoneExplanation(m), u"Replaces •••• 4567. They have to verify the new number in the app before it "
                                   u"is used, and the old one is told."_s);
}

TEST(TeamSheetRules, RolePickerOptions)
{
    // The current role is already among the assignable ones, so it is listed once and not
    // repeated.
    EXPECT_EQ(rolePickerOptions(FlRole::operatorRole, {FlRole::operatorRole}), (QList<FlRole>{FlRole::operatorRole}));
    // A current role that may not be assigned is still offered, after the assignable ones, so the
    // picker can show what the member has now.
    EXPECT_EQ(rolePickerOptions(FlRole::clientAdmin, {FlRole::operatorRole, FlRole::manager}),
              (QList<FlRole>{FlRole::operatorRole, FlRole::manager, FlRole::clientAdmin}));
    EXPECT_EQ(rolePickerOptions(FlRole::manager, {FlRole::operatorRole}),
              (QList<FlRole>{FlRole::operatorRole, FlRole::manager}));
}

TEST(MemberActionTexts, Confirmations)
{
    TeamMember m;
    m.email = u"ann@example.com"_s;
    m.role = FlRole::operatorRole;
    // The second argument says whether the member is the only client admin at the site. It is
    // passed in, as these functions see one member and not the list.
    EXPECT_EQ(roleConfirmTexts(m, false, FlRole::manager, u"North Basin"_s),
              (ConfirmTexts{u"Change role?"_s,
                            u"ann@example.com will be able to shelve alarms for the whole plant and manage the team."_s,
                            u"Change role"_s}));
    m.role = FlRole::manager;
    // Moving up to client admin keeps the sentence used for manager and adds one about managing
    // managers.
    EXPECT_EQ(roleConfirmTexts(m, false, FlRole::clientAdmin, u"North Basin"_s).message,
              u"ann@example.com will be able to shelve alarms for the whole plant and manage the team. They will "
              u"also be able to manage managers."_s);
    EXPECT_EQ(roleConfirmTexts(m, false, FlRole::operatorRole, u"North Basin"_s).message,
              u"ann@example.com will no longer be able to shelve alarms or manage the team."_s);
    m.role = FlRole::clientAdmin;
    // With the flag set, the loss of rights is followed by the warning that nobody else at the
    // named site can manage managers.
    EXPECT_EQ(roleConfirmTexts(m, true, FlRole::manager, u"North Basin"_s).message,
              u"ann@example.com will no longer be able to shelve alarms or manage the team. They are the only "
              u"client admin at North Basin. Nobody else here will be able to manage managers."_s);

    // The member is still a client admin from the step above, yet no warning appears: the flag
    // decides, not the role.
    EXPECT_EQ(removeConfirmTexts(m, false, u"North Basin"_s),
              (ConfirmTexts{u"Remove member?"_s,
                            u"ann@example.com will lose access to this site. They keep access to any other sites "
                            u"they belong to."_s,
                            u"Remove"_s}));
    EXPECT_TRUE(removeConfirmTexts(m, true, u"North Basin"_s)
                    .message.endsWith(u" They are the only client admin at North Basin. Nobody else here will be "
                                      u"able to manage managers."_s));
    // The flag chooses between two actions on the same member: true resends the invitation, false
    // resets the password.
    EXPECT_EQ(credentialConfirmTexts(m, true).confirmLabel, u"Resend invite"_s);
    EXPECT_EQ(credentialConfirmTexts(m, false).title, u"Reset password?"_s);
}

TEST(MemberActionTexts, Outcomes)
{
    const QString ann = u"ann@example.com"_s;
    // The third argument completes "is already ..." and leaves no trace in the created and
    // addedExisting texts.
    EXPECT_EQ(addMemberOutcomeText(AddMemberOutcome::created, ann, u"on this site"_s),
              u"Invitation sent to ann@example.com"_s);
    EXPECT_EQ(addMemberOutcomeText(AddMemberOutcome::addedExisting, ann, u"on this site"_s), u"ann@example.com added"_s);
    EXPECT_EQ(addMemberOutcomeText(AddMemberOutcome::alreadyMember, ann, u"on this site"_s),
              u"ann@example.com is already on this site"_s);
    // A missing outcome reads the same as alreadyMember, so the caller still has a sentence to
    // show.
    EXPECT_EQ(addMemberOutcomeText(std::nullopt, ann, u"on this site"_s), u"ann@example.com is already on this site"_s);
    // True means the number was cleared. False means one was saved, and the text then announces
    // the verification still to come.
    EXPECT_EQ(phoneSavedText(ann, true), u"Mobile number removed for ann@example.com"_s);
    EXPECT_EQ(phoneSavedText(ann, false), u"Mobile number saved. ann@example.com will be asked to verify it."_s);
    EXPECT_EQ(roleChangedText(ann, FlRole::clientAdmin), u"ann@example.com is now Client admin"_s);
    EXPECT_EQ(credentialSentText(ann, true), u"Invite resent to ann@example.com"_s);
    EXPECT_EQ(credentialSentText(ann, false), u"Password reset sent to ann@example.com"_s);

    EXPECT_TRUE(isWrite(MemberSheetAction::setPhone));
    // Viewing as a member and opening a partner's team do not count as writes, unlike setting a
    // phone number.
    EXPECT_FALSE(isWrite(MemberSheetAction::viewAs));
    EXPECT_FALSE(isWrite(MemberSheetAction::openPartnerTeam));
    FlClaims admin;
    // One person holds different roles at two sites, which shows that the right is looked up per
    // site. Being client admin at north-basin gives nothing at south-works, where the manager role
    // is not enough.
    admin.roles = {{u"north-basin"_s, FlRole::clientAdmin}, {u"south-works"_s, FlRole::manager}};
    EXPECT_TRUE(canManageCredentials(admin, u"north-basin"_s));
    EXPECT_FALSE(canManageCredentials(admin, u"south-works"_s));
    // Without claims the answer is no, whatever the site.
    EXPECT_FALSE(canManageCredentials(std::nullopt, u"north-basin"_s));
    FlClaims staff;
    // A super admin has no role entries here and still passes for a site the claims never mention.
    staff.superAdmin = true;
    EXPECT_TRUE(canManageCredentials(staff, u"anywhere"_s));
}

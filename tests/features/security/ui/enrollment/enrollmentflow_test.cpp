// The set-up flow's steps: where it starts and how it leaves, the passkey
// availability, the name it proposes and checks, the creation and its
// failures, and the backup step's sentence following the overview.
#include "enrollmentfixture.h"

#include "features/security/ui/enrollment/enrollmentflowmodel.h"
#include "features/security/ui/enrollment/enrollmenttexts.h"

#include <QSignalSpy>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

using Step = EnrollmentFlowModel::Step;

// Owns the model under test and a spy on its close requests. The model is attached to the
// container, so tests that open several flows in one body drop the model before they dispose the
// container.
class EnrollmentFlow : public EnrollmentFixture {
protected:
    EnrollmentFlowModel &open(bool startAtPasskey)
    {
        // An existing container is kept, so a second flow in the same test sees the same state. A
        // test that wants changed members to count resets the container first.
        if (!container)
            start();
        // The earlier model ends here, and with it every reference an earlier open() returned.
        flow = std::make_unique<EnrollmentFlowModel>();
        flow->setStartAtPasskey(startAtPasskey);
        // Watching begins before attachTo(), so a close requested while attaching would be
        // recorded too. Each open() starts with an empty spy.
        closes = std::make_unique<QSignalSpy>(flow.get(), &EnrollmentFlowModel::closeRequested);
        flow->attachTo(*container);
        return *flow;
    }
    // Opens at the passkey step and waits for the form to be usable.
    EnrollmentFlowModel &openReady()
    {
        EnrollmentFlowModel &f = open(true);
        // Three independent loads must be over: the availability check, the device name and the
        // overview. Otherwise a late one could change the form or send a request in the middle of
        // a test.
        waitFor([&] {
            return f.createEnabled() && f.seeded() && !container->read(securityOverviewProvider).isLoading();
        });
        return f;
    }
    // One entry per close request, in order; the value tells whether the flow ended with a passkey
    // created. Comparing the whole list also catches a second request.
    [[nodiscard]] QList<bool> closedWith() const
    {
        QList<bool> out;
        for (const QList<QVariant> &args : *closes)
            out.append(args.at(0).toBool());
        return out;
    }

    std::unique_ptr<EnrollmentFlowModel> flow;
    std::unique_ptr<QSignalSpy> closes;
};

TEST(EnrollmentTexts, NameTheAuthenticatorAndTheBackupNumber)
{
    // The label is trimmed, and a blank or missing one falls back to a general name; the flag
    // chooses between "This browser" and "This device".
    EXPECT_EQ(enrollment::defaultPasskeyName(u"  Ana's laptop  "_s, false), u"Ana's laptop"_s);
    EXPECT_EQ(enrollment::defaultPasskeyName(u" \t "_s, false), u"This device"_s);
    EXPECT_EQ(enrollment::defaultPasskeyName(std::nullopt, true), u"This browser"_s);
    EXPECT_TRUE(enrollment::whyDetail(false).contains(u"in one step — Windows Hello — and it signs"_s));
    EXPECT_TRUE(enrollment::passkeyIntro(true).startsWith(u"You'll confirm with a passkey. "_s));

    const QDateTime now(QDate(2025, 3, 3), QTime(9, 0), Qt::UTC);
    // A phone set by a manager, varying just in the two fields the sentence depends on: verified,
    // and the time from which it may be used.
    const auto withPhone = [](bool verified, std::optional<QDateTime> activeFrom) {
        SecurityOverview overview;
        overview.emailMasked = u"a•••@plant.test"_s;
        overview.phone = PhoneFactor{u"+44 •••• 12"_s, verified, activeFrom, std::nullopt, PhoneSource::manager,
                                     std::nullopt};
        return overview;
    };
    SecurityOverview noPhone;
    noPhone.emailMasked = u"a•••@plant.test"_s;
    const QString noNumber = u"No mobile number yet. A text number you add under Notifications for any site is used "
                             u"here automatically, or your manager can add one from the Team page. Until then, codes "
                             u"can only be emailed to %1."_s;
    // The phone decides first: without one, the sentence names the email address, or "your email"
    // if that is missing as well. An unverified number asks to be verified, the sole case with an
    // offer. A verified one is compared with the clock: active 60 seconds from now it "becomes
    // usable shortly", active exactly now it is ready, and without a start time it is ready too.
    const struct {
        std::optional<SecurityOverview> overview;
        QString sentence;
        bool verify;
    } cases[] = {
        {std::nullopt, noNumber.arg(u"your email"_s), false},
        {noPhone, noNumber.arg(u"a•••@plant.test"_s), false},
        {SecurityOverview{}, noNumber.arg(u"your email"_s), false}, // no address either
        {withPhone(false, std::nullopt),
         u"Your manager added +44 •••• 12. Verify it now so a texted code can back up your passkey."_s, true},
        {withPhone(true, now.addSecs(60)), u"+44 •••• 12 is verified and becomes usable for codes shortly."_s, false},
        {withPhone(true, now), u"+44 •••• 12 is verified and ready for codes."_s, false},
        {withPhone(true, std::nullopt), u"+44 •••• 12 is verified and ready for codes."_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sentence.toStdString());
        EXPECT_EQ(enrollment::backupStatusSentence(c.overview, now), c.sentence);
        EXPECT_EQ(enrollment::backupOffersVerify(c.overview), c.verify);
    }
}

TEST_F(EnrollmentFlow, LeavesAndTurnsBackByWhereItStarted)
{
    EnrollmentFlowModel &fromWhy = open(false);
    EXPECT_EQ(fromWhy.step(), Step::Why);
    EXPECT_EQ(fromWhy.title(), u"Two-step verification"_s);
    fromWhy.proceed();
    EXPECT_EQ(fromWhy.step(), Step::Passkey);
    EXPECT_EQ(fromWhy.title(), u"Create a passkey"_s);
    EXPECT_EQ(fromWhy.passkeySecondaryLabel(), u"Back"_s);
    // Reached from the first step, this button goes back and requests no close; the single entry
    // checked below comes from cancel() alone.
    fromWhy.passkeySecondary();
    EXPECT_EQ(fromWhy.step(), Step::Why);
    fromWhy.cancel(); // "Not now"
    EXPECT_EQ(closedWith(), QList<bool>{false});

    EnrollmentFlowModel &atPasskey = open(true);
    EXPECT_EQ(atPasskey.step(), Step::Passkey);
    EXPECT_EQ(atPasskey.passkeySecondaryLabel(), u"Cancel"_s);
    // Opened at the passkey step there is nothing to go back to, so the same button asks to close.
    atPasskey.passkeySecondary();
    EXPECT_EQ(closedWith(), QList<bool>{false});
    // Closing is a request to the owner; the model itself stays on its step.
    EXPECT_EQ(atPasskey.step(), Step::Passkey);
}

TEST_F(EnrollmentFlow, CreateWaitsForTheAvailabilityAndGivesWayWithoutIt)
{
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        // Without this, open() would keep the container of the previous round, with its answer
        // already known.
        container.reset();
        // Left unanswered at first, which holds the check in its pending state for as long as the
        // test needs.
        Promise<bool> answer;
        bridge->availability = answer.future();
        EnrollmentFlowModel &f = open(true);
        settle();
        // Pending is a third state: not ready to create, but not reported as unavailable either.
        EXPECT_FALSE(f.createEnabled());
        EXPECT_FALSE(f.passkeyUnavailable());
        // The call itself must be refused while the check is pending, not just the button
        // disabled; no options request may go out.
        f.createPasskey();
        settle();
        EXPECT_TRUE(sent("POST", u"/me/security/passkeys/options"_s).isEmpty());

        answer.setValue(available);
        waitFor([&] { return f.createEnabled() || f.passkeyUnavailable(); });
        EXPECT_EQ(f.createEnabled(), available);
        EXPECT_EQ(f.passkeyUnavailable(), !available);
        flow.reset();
        container->dispose();
    }
    // A failed check leaves nothing to create with, and no "can't create" either.
    container.reset();
    Promise<bool> broken;
    bridge->availability = broken.future();
    EnrollmentFlowModel &f = open(true);
    // An error differs from the answer false: createEnabled and passkeyUnavailable both stay
    // false.
    broken.setError(std::make_exception_ptr(std::runtime_error("no answer")));
    settle();
    EXPECT_FALSE(f.createEnabled());
    EXPECT_FALSE(f.passkeyUnavailable());
}

TEST_F(EnrollmentFlow, SeedsTheNameOnceOnThePasskeyStep)
{
    const struct {
        std::optional<QString> label;
        QString seeded;
    } cases[] = {
        {u"  Ana's laptop  "_s, u"Ana's laptop"_s},
        {u"   "_s, u"This device"_s},
        {std::nullopt, u"This device"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seeded.toStdString());
        container.reset();
        // Set before open(), because starting the container copies the label.
        deviceLabel = c.label;
        EnrollmentFlowModel &f = open(false);
        settle();
        // The description had time to arrive, so the empty name shows that seeding waits for the
        // step and not for the data.
        EXPECT_TRUE(f.name().isEmpty()); // not before the passkey step
        f.proceed();
        waitFor([&] { return f.seeded(); });
        EXPECT_EQ(f.name(), c.seeded);
        flow.reset();
        container->dispose();
    }
    // Cleared by the user, it stays clear when the description comes again.
    container.reset();
    EnrollmentFlowModel &f = openReady();
    f.setName(QString());
    // Makes the description load again, which would refill the field if seeding depended on the
    // name being empty and not on having happened once.
    container->invalidate(deviceDescriptorProvider);
    settle();
    EXPECT_TRUE(f.name().isEmpty());
}

TEST_F(EnrollmentFlow, BlankNameIsRefusedWithoutARequest)
{
    EnrollmentFlowModel &f = openReady();
    // Drops the requests made while opening, so the empty list below speaks for createPasskey()
    // alone.
    server.clearRequests();
    f.setName(u"  \t "_s);
    f.createPasskey();
    settle();
    EXPECT_EQ(f.errorText(), u"Give this passkey a name."_s);
    EXPECT_FALSE(f.busy());
    EXPECT_EQ(f.step(), Step::Passkey);
    EXPECT_TRUE(server.requests().isEmpty());
    // The name is checked before the authenticator is involved, so the user sees no prompt for a
    // name that cannot be used.
    EXPECT_TRUE(bridge->registered.isEmpty());
}

TEST_F(EnrollmentFlow, CreatedPasskeyLeadsThroughBackupToDoneWithTrue)
{
    EnrollmentFlowModel &f = openReady();
    f.setName(u"  Ana's work laptop "_s);
    f.createPasskey();
    // Busy is set within the call, before the event loop runs, so a second press finds the button
    // already off.
    EXPECT_TRUE(f.busy());
    EXPECT_FALSE(f.createEnabled());
    f.passkeySecondary(); // "Cancel" is off while busy
    EXPECT_TRUE(closedWith().isEmpty());
    waitFor([&] { return f.step() == Step::Backup; });

    EXPECT_TRUE(f.created());
    EXPECT_FALSE(f.busy());
    const QList<RecordedRequest> added = sent("POST", u"/me/security/passkeys"_s);
    ASSERT_EQ(added.size(), 1);
    // The blanks typed around the name are trimmed before it is sent.
    EXPECT_EQ(QJsonDocument::fromJson(added.at(0).body).object().value(u"name"_s).toString(), u"Ana's work laptop"_s);
    // A first passkey needs no step-up, so the flow sends no such header.
    EXPECT_FALSE(sent("POST", u"/me/security/passkeys/options"_s).at(0).headers.contains("x-step-up"));
    EXPECT_EQ(f.title(), u"A backup, in case"_s);
    // Compared once the overview is at rest, so the model's sentence and the expected one are
    // built from the same value.
    waitFor([&] { return !container->read(securityOverviewProvider).isLoading(); });
    EXPECT_EQ(f.backupSentence(),
              enrollment::backupStatusSentence(container->read(securityOverviewProvider).value(), now));
    // The overview has no phone number, so there is nothing to verify and the step just moves on.
    EXPECT_FALSE(f.offersVerify());

    f.toDone();
    EXPECT_EQ(f.step(), Step::Done);
    EXPECT_EQ(f.title(), u"You're set"_s);
    f.finish();
    // True because a passkey was created; leaving earlier gives false.
    EXPECT_EQ(closedWith(), QList<bool>{true});
}

TEST_F(EnrollmentFlow, FailedCreationStaysWithItsSentenceAndACancelledPromptShowsNone)
{
    EnrollmentFlowModel &f = openReady();
    addAnswer = json(R"({"detail":"Passkeys are paused for this account."})", 409);
    f.createPasskey();
    waitFor([&] { return !f.busy(); });
    EXPECT_EQ(f.step(), Step::Passkey);
    // The server's own explanation is shown, not a general sentence, and the form stays usable for
    // another try.
    EXPECT_EQ(f.errorText(), u"Passkeys are paused for this account."_s);
    EXPECT_TRUE(f.createEnabled());

    // The 409 is still in place, but the prompt fails before the add is sent, so the cancellation
    // is what ends this attempt.
    bridge->failure = std::make_exception_ptr(PasskeyCancelledException());
    f.createPasskey();
    // Read before the event loop turns: the old error goes as the attempt begins, not when it
    // ends.
    EXPECT_TRUE(f.errorText().isEmpty()); // cleared as the creation starts
    waitFor([&] { return !f.busy(); });
    EXPECT_EQ(f.step(), Step::Passkey);
    // Cancelling is the user's choice, so it returns to the form without an error text.
    EXPECT_TRUE(f.errorText().isEmpty());
    EXPECT_FALSE(f.created());
}

TEST_F(EnrollmentFlow, BackupSentenceFollowsAVerifiedNumber)
{
    // Must be set before openReady() starts the container and loads the overview. The add later
    // inserts its passkey beside this phone.
    overviewBody = R"({"phone":{"masked":"+44 •••• 12","verified":false},"email":{"masked":"a•••@plant.test"}})";
    EnrollmentFlowModel &f = openReady();
    // The phone sheet verifies the number; its reload is what the step shows next.
    recorded.phoneAnswer = [this] {
        runTask(container->read(securityOverviewProvider.notifier()).phoneVerify(u"123456"_s));
        return true;
    };
    // The fixture adds the passkey to the overview but leaves the number unverified, so the backup
    // step still has something to offer.
    f.createPasskey();
    waitFor([&] { return f.step() == Step::Backup; });
    waitFor([&] { return !container->read(securityOverviewProvider).isLoading(); });
    EXPECT_TRUE(f.offersVerify());
    EXPECT_EQ(f.backupSentence(),
              u"Your manager added +44 •••• 12. Verify it now so a texted code can back up your passkey."_s);

    // Created just before the call, so the signals counted come from the verification and not from
    // the earlier steps.
    QSignalSpy changed(&f, &EnrollmentFlowModel::changed);
    runTask(f.runVerifyPhone());
    // The sheet was asked for once, with the masked number from the overview.
    EXPECT_EQ(recorded.phoneChecks, QStringList{u"+44 •••• 12"_s});
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(f.step(), Step::Backup);
    EXPECT_FALSE(f.offersVerify());
    // The new overview has no start time for the number, so it counts as ready at once.
    EXPECT_EQ(f.backupSentence(), u"+44 •••• 12 is verified and ready for codes."_s);
}

TEST_F(EnrollmentFlow, OverviewThatFailsToLoadFallsBackToYourEmail)
{
    // Replaces the handler from SetUp before the container exists, so the first read fails
    // already. openReady() still returns, since it waits for loading to end and not for success.
    server.on("GET", u"/me/security"_s, [](const RecordedRequest &) { return json(R"({"detail":"down"})", 503); });
    EnrollmentFlowModel &f = openReady();
    waitFor([&] { return container->read(securityOverviewProvider).hasError(); });
    f.createPasskey();
    // A failed overview does not block the creation; the flow reaches the backup step all the
    // same.
    waitFor([&] { return f.step() == Step::Backup; });
    waitFor([&] { return !container->read(securityOverviewProvider).isLoading(); });
    // With no overview value there is no address to name, and without a known phone there is no
    // offer to verify.
    EXPECT_TRUE(f.backupSentence().endsWith(u"codes can only be emailed to your email."_s));
    EXPECT_FALSE(f.offersVerify());
}

} // namespace

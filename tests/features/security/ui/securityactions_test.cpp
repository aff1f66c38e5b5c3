// What the security cards and sheets do when used: the requests they send
// (or refuse to send), the modals they open and the texts they report.
#include "securityuifixture.h"

#include "domain/session/actinggate.h"
#include "features/security/ui/approvaldevicesbodymodel.h"
#include "features/security/ui/mobilenumbermodel.h"
#include "features/security/ui/passkeysbodymodel.h"
#include "features/security/ui/passkeysheetmodels.h"
#include "features/security/ui/smallcardmodels.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Taken from the function that words the refusal, not copied, so the tests follow a change of its
// text.
const QString kRefusal = actingReadOnlyMessage(u"Ann"_s);

// Opens the models of the security cards and sheets against a scripted server, and acts on them by
// row key as a tap would. A test fills the overview first, then calls open(), then activate() or
// toggle(). Confirmations, step-ups, sheets and snack bars go to a recorder, which answers as the
// test tells it and keeps what was asked. Actions run on after the call returns, so tests wait for
// a recorded effect or a cleared busy state before they count requests.
class Actions : public SecurityUiFixture {
protected:
    void withDevices()
    {
        // One labelled device that is this one, and one with an empty label, whose title must come
        // from its platform.
        overview[u"approval_devices"_s] = QJsonArray{
            QJsonObject{{u"device_id"_s, u"d1"_s}, {u"label"_s, u"Ann's PC"_s}, {u"platform"_s, u"windows"_s},
                        {u"this_device"_s, true}},
            QJsonObject{{u"device_id"_s, u"d2"_s}, {u"label"_s, u""_s}, {u"platform"_s, u"android"_s}},
        };
        // Listed apart from the active devices; its row key is "approver-removed-" and the id.
        overview[u"removed_approval_devices"_s] = QJsonArray{
            QJsonObject{{u"device_id"_s, u"r1"_s}, {u"label"_s, u""_s}, {u"platform"_s, u"macos"_s}}};
    }
    void withPasskeys()
    {
        overview[u"passkeys"_s] = QJsonArray{QJsonObject{{u"id"_s, u"p1"_s}, {u"name"_s, u"Laptop"_s}}};
    }
    // Must match the passkey in withPasskeys() field by field, as a test compares the whole value.
    [[nodiscard]] static PasskeySummary laptop() { return PasskeySummary{u"p1"_s, u"Laptop"_s, {}, {}, false}; }
};

TEST_F(Actions, RemovingAnApprovalDeviceConfirmsByItsTitleAndReportsAFailureByIt)
{
    withDevices();
    ApprovalDevicesBodyModel &card = open<ApprovalDevicesBodyModel>();

    // This device asks in its own words; a cancelled confirmation sends nothing.
    recorder.confirmAnswer = false;
    // Row keys are built from the device id: d1 gives "approver-d1".
    card.activate(u"approver-d1"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return recorder.confirms.size() == 1; }, u"recorder.confirms.size() == 1"_s));
    EXPECT_EQ(recorder.confirms.last(),
              (modal::KorvoConfirmSpec{u"Remove this device?"_s,
                                       u"This device will no longer approve requests from your other devices. It won't be added back until you allow it again here."_s,
                                       u"Remove"_s}));

    // A blank label on android is the "Android device" everywhere.
    recorder.confirmAnswer = true;
    // The detail "boom" is there to show that the server's text does not reach the user; the
    // message checked below is the card's own.
    server.on("DELETE", u"/me/security/approver/d2"_s, [](const RecordedRequest &) {
        return ScriptedResponse{500, {}, R"({"detail":"boom"})"};
    });
    // Its answer waits at the server while the card is looked at.
    server.setHoldAnswers(true);
    card.activate(u"approver-d2"_s, nullptr);
    // The card turns busy before the answer comes, so the rows can be examined while the removal
    // is held.
    ASSERT_TRUE(waitUntil([&] { return !card.busyDeviceId().isEmpty(); }, u"!card.busyDeviceId().isEmpty()"_s));
    EXPECT_EQ(recorder.confirms.last().title, u"Remove Android device?"_s);
    EXPECT_EQ(recorder.confirms.last().message,
              u"Android device will no longer approve requests from your other devices. It won't be added back until you allow it again here."_s);
    // While it runs, its row spins and no row takes a tap.
    EXPECT_TRUE(card.rows()->find(u"approver-d2"_s)->busy);
    // Covers every row, the removed device's included, not just the one being worked on.
    for (const SecurityRow &row : card.rows()->rows())
        EXPECT_FALSE(row.tappable) << row.key.toStdString();
    // A tap during the removal must be dropped, not queued. The counts of confirmations and writes
    // below prove it.
    card.activate(u"approver-d1"_s, nullptr);
    // Waits until the removal has arrived, so that there is an answer to release.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }, u"the removal held at the server"_s));
    // The hold ends first, so that later requests are answered without another release.
    server.setHoldAnswers(false);
    server.releaseHeld();

    ASSERT_TRUE(waitUntil([&] { return card.busyDeviceId().isEmpty(); }, u"card.busyDeviceId().isEmpty()"_s));
    EXPECT_EQ(recorder.snackBars, QStringList{u"Couldn't remove Android device. Please try again."_s});
    // One for this device and one for the Android device; the tap made while busy asked nothing.
    EXPECT_EQ(recorder.confirms.size(), 2);
    // The cancelled removal and the ignored tap sent no request, which leaves the failed one.
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().path, u"/me/security/approver/d2"_s);
    // A failed removal gives the rows back, so the user can try again.
    EXPECT_TRUE(card.rows()->find(u"approver-d1"_s)->tappable);

    // Allowing a removed device again: the request, then the reload.
    const qsizetype before = server.requests().size();
    card.activate(u"approver-removed-r1"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == before + 2 && card.busyDeviceId().isEmpty(); },
                          u"server.requests().size() == before + 2 && card.busyDeviceId().isEmpty()"_s));
    EXPECT_EQ(requestLines().mid(before), (QStringList{u"POST /me/security/approver/r1/allow"_s, u"GET /me/security"_s}));
    // Still the message of the failed removal; a success says nothing.
    EXPECT_EQ(recorder.snackBars.size(), 1);
}

TEST_F(Actions, AWriteRefusedByTheViewAsGateShowsTheGatesSentenceAndSendsNothing)
{
    withDevices();
    withPasskeys();
    ApprovalDevicesBodyModel &devices = open<ApprovalDevicesBodyModel>();
    PasskeyLoginBodyModel &login = open<PasskeyLoginBodyModel>();
    // The cards are opened before this, so their loading is done and only the writes meet the
    // gate.
    viewAs(false);
    // Taken after both cards have loaded, so any further request would be caused by the taps
    // below.
    const qsizetype reads = server.requests().size();

    // Three kinds of write follow: allowing a device, removing one and the sign-in switch. Each
    // refusal is awaited before the next tap, so each must bring its own message.
    devices.activate(u"approver-removed-r1"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return recorder.snackBars.size() == 1; }, u"recorder.snackBars.size() == 1"_s));
    devices.activate(u"approver-d1"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return recorder.snackBars.size() == 2; }, u"recorder.snackBars.size() == 2"_s));
    login.toggle(u"security-passkey-login"_s, true, nullptr);
    ASSERT_TRUE(waitUntil([&] { return recorder.snackBars.size() == 3; }, u"recorder.snackBars.size() == 3"_s));

    EXPECT_EQ(recorder.snackBars, (QStringList{kRefusal, kRefusal, kRefusal}));
    // Not even a reload follows a refusal.
    EXPECT_EQ(server.requests().size(), reads);
    // A refused action must not leave its card busy, or the rows would take no more taps.
    EXPECT_TRUE(devices.busyDeviceId().isEmpty());
    EXPECT_FALSE(login.saving());
    // The local setting is untouched as well, so it does not run ahead of the server.
    EXPECT_FALSE(preference->value);

    // Adding a further passkey stops at the gate too, before any challenge.
    passkeyAvailable = true;
    fresh();
    withPasskeys();
    PasskeysBodyModel &again = open<PasskeysBodyModel>();
    viewAs(false);
    // Emptied so that the wait below can only be ended by a new message.
    recorder.snackBars.clear();
    const qsizetype now = server.requests().size();
    again.activate(u"passkeys-add"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !recorder.snackBars.isEmpty(); }, u"!recorder.snackBars.isEmpty()"_s));
    EXPECT_EQ(recorder.snackBars, QStringList{kRefusal});
    // Equal counts show that no challenge was requested, and the next line that no step-up was
    // opened.
    EXPECT_EQ(server.requests().size(), now);
    EXPECT_TRUE(recorder.stepUpTitles.isEmpty());
}

TEST_F(Actions, ThePasskeySignInSwitchSavesItsValueAndIgnoresTapsWhileSaving)
{
    withPasskeys();
    PasskeyLoginBodyModel &card = open<PasskeyLoginBodyModel>();
    server.on("PUT", u"/me/security/passkey-login"_s, [](const RecordedRequest &) {
        ScriptedResponse response{200, {}, "{}"};
        // The delay of 100 ms keeps the save running while the second tap is made.
        response.delayMs = 100;
        return response;
    });
    card.toggle(u"security-passkey-login"_s, true, nullptr);
    // Checked without waiting: saving has begun by the time toggle() returns, and this is what
    // shuts out a quick second tap.
    ASSERT_TRUE(card.saving());
    EXPECT_TRUE(card.rows()->rows().first().busy);
    // Asks for the opposite value, so a tap that was queued or sent would show up as a second
    // write with false.
    card.toggle(u"security-passkey-login"_s, false, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !card.saving(); }, u"!card.saving()"_s));
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().body, QByteArray(R"({"enabled":true})"));
    // Once the save has succeeded, the local setting holds the new value too.
    EXPECT_TRUE(preference->value);
    EXPECT_TRUE(recorder.snackBars.isEmpty());
}

TEST_F(Actions, AddingAPasskeyStartsTheSetUpForTheFirstAndAStepUpForLaterOnes)
{
    passkeyAvailable = true;
    // The overview has no passkeys here, which is what sends the add row to the set-up flow.
    PasskeysBodyModel &empty = open<PasskeysBodyModel>();
    empty.activate(u"passkeys-add"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return recorder.enrollments.size() == 1; }, u"recorder.enrollments.size() == 1"_s));
    // False starts the set-up from its beginning; the offer after a sign-in passes true to go
    // straight to the passkey step.
    EXPECT_EQ(recorder.enrollments, QList<bool>{false});
    EXPECT_TRUE(recorder.stepUpTitles.isEmpty());
    EXPECT_TRUE(writes().isEmpty());

    fresh();
    withPasskeys();
    server.on("POST", u"/me/security/challenge"_s, [](const RecordedRequest &) {
        // The id "ch-1" is followed from here through the step-up to the sheet that opens.
        return ScriptedResponse{200, {}, R"({"challenge_id":"ch-1","rungs":{"email":{"masked":"a•••"}}})"};
    });
    PasskeysBodyModel &card = open<PasskeysBodyModel>();
    // Dismissing the step-up ends it quietly.
    card.activate(u"passkeys-add"_s, nullptr);
    // No verify handler is set on the recorder yet, so this step-up ends without a result.
    ASSERT_TRUE(waitUntil([&] { return recorder.stepUpTitles.size() == 1; }, u"recorder.stepUpTitles.size() == 1"_s));
    // Lets queued work run first; otherwise a sheet opened a turn later would escape the checks
    // below.
    runPendingTurns();
    EXPECT_TRUE(recorder.sheets.isEmpty());
    EXPECT_TRUE(recorder.snackBars.isEmpty());

    // From here on the step-up succeeds and hands back the id of the challenge it was given.
    recorder.verify = [](StepUpChallenge challenge) -> QCoro::Task<std::optional<StepUpResult>> {
        co_return StepUpResult{challenge.challengeId, std::nullopt};
    };
    card.activate(u"passkeys-add"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return recorder.sheets.size() == 1; }, u"recorder.sheets.size() == 1"_s));
    // Two entries: the dismissed step-up and the successful one, both with the same title.
    EXPECT_EQ(recorder.stepUpTitles, QStringList(2, u"Verify before adding a passkey"_s));
    EXPECT_EQ(recorder.sheets.first().first, PasskeysBodyModel::addPasskeyUrl());
    // The sheet needs the verified challenge to create the passkey, so the id must arrive
    // unchanged.
    EXPECT_EQ(recorder.sheets.first().second.value(u"challengeId"_s).toString(), u"ch-1"_s);

    // A failed challenge request shows its sentence and opens nothing.
    server.on("POST", u"/me/security/challenge"_s, [](const RecordedRequest &) {
        return ScriptedResponse{409, {}, R"({"code":"factors_not_ready","detail":"x"})"};
    });
    card.activate(u"passkeys-add"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return recorder.snackBars.size() == 1; }, u"recorder.snackBars.size() == 1"_s));
    // Only the presence of a sentence is checked, not its wording.
    EXPECT_FALSE(recorder.snackBars.first().isEmpty());
    // Still two: the failed request stopped the action before a third step-up.
    EXPECT_EQ(recorder.stepUpTitles.size(), 2);

    // A passkey's row opens its sheet with the passkey.
    card.activate(u"passkey-p1"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return recorder.sheets.size() == 2; }, u"recorder.sheets.size() == 2"_s));
    EXPECT_EQ(recorder.sheets.last().first, PasskeysBodyModel::passkeySheetUrl());
    // The whole passkey is compared, not just its id, since the sheet works from this value.
    EXPECT_EQ(recorder.sheets.last().second.value(u"passkey"_s).value<PasskeyValue>().passkey, laptop());
}

TEST_F(Actions, TheSheetsCloseWithoutARequestWhenThereIsNothingToDo)
{
    withPasskeys();
    PasskeySheetModel &sheet = open<PasskeySheetModel>(false);
    // The sheet compares a new name with this one, so it is set before rename() is called.
    sheet.setPasskey(laptop());
    QSignalSpy closed(&sheet, &PasskeySheetModel::closeRequested);
    // A blank name and the present name with spaces around it both count as no change: " Laptop "
    // is trimmed to "Laptop". Each closes the sheet at once.
    sheet.rename(u"  "_s);
    sheet.rename(u" Laptop "_s);
    EXPECT_EQ(closed.size(), 2);

    sheet.rename(u" Desk PC "_s);
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 3; }, u"closed.size() == 3"_s));
    // The only write so far, which proves that the two calls above sent nothing; its body has the
    // trimmed name.
    ASSERT_EQ(writes().size(), 1);
    // Filtered because the request lines hold reads as well.
    EXPECT_EQ(requestLines().filter(u"PATCH"_s), QStringList{u"PATCH /me/security/passkeys/p1"_s});
    EXPECT_EQ(writes().first().body, QByteArray(R"({"name":"Desk PC"})"));

    // A cancelled confirmation leaves the sheet as it was; a dismissed
    // step-up clears busy without an error.
    PasskeySheetModel &other = open<PasskeySheetModel>(false);
    other.setPasskey(laptop());
    // First round: the question is declined, so neither busy nor a step-up may follow.
    recorder.confirmAnswer = false;
    other.remove(nullptr);
    ASSERT_TRUE(waitUntil([&] { return recorder.confirms.size() == 1; }, u"recorder.confirms.size() == 1"_s));
    EXPECT_EQ(recorder.confirms.first().title, u"Remove this passkey?"_s);
    EXPECT_EQ(recorder.confirms.first().message,
              u"\"Laptop\" will no longer sign you in or verify a command. If it is your last passkey, commands switch off until you add another."_s);
    EXPECT_FALSE(other.busy());
    recorder.confirmAnswer = true;
    other.remove(nullptr);
    // This wait has to come before the one for busy: busy is still false before the removal
    // starts, and the second wait alone could end too early.
    ASSERT_TRUE(waitUntil([&] { return recorder.stepUpTitles.size() == 1; }, u"recorder.stepUpTitles.size() == 1"_s));
    ASSERT_TRUE(waitUntil([&] { return !other.busy(); }, u"!other.busy()"_s));
    EXPECT_EQ(recorder.stepUpTitles, QStringList{u"Verify before removing"_s});
    EXPECT_TRUE(other.error().isEmpty());
    // Confirming is not enough; without a completed step-up no passkey is deleted.
    EXPECT_TRUE(requestLines().filter(u"DELETE"_s).isEmpty());

    // A passkey without a name is "Passkey", and its confirmation quotes the empty name.
    other.setPasskey(PasskeySummary{u"p2"_s, {}, {}, {}, false});
    // The title has a fallback for a missing name, whereas the confirmation below puts the name
    // between its quotes as it is.
    EXPECT_EQ(other.title(), u"Passkey"_s);
    recorder.confirmAnswer = false;
    other.remove(nullptr);
    // The third question on this sheet, after the declined one and the confirmed one.
    ASSERT_TRUE(waitUntil([&] { return recorder.confirms.size() == 3; }, u"recorder.confirms.size() == 3"_s));
    EXPECT_TRUE(recorder.confirms.last().message.startsWith(u"\"\" will no longer"_s));

    AddPasskeyModel &add = open<AddPasskeyModel>(false);
    // The challenge is given, so the blank name alone is what stops the creation.
    add.setChallengeId(u"ch-1"_s);
    const qsizetype sent = server.requests().size();
    add.create(u"   "_s);
    // No wait is needed: the name is checked before anything is sent, so the error is there when
    // create() returns.
    EXPECT_EQ(add.error(), u"Give this passkey a name."_s);
    EXPECT_FALSE(add.busy());
    EXPECT_EQ(server.requests().size(), sent);
}

TEST_F(Actions, MobileNumberActionsVerifyTheNumberOrOpenTheNotificationSettings)
{
    overview[u"phone"_s] = QJsonObject{{u"masked"_s, u"•• 21"_s}, {u"source"_s, u"manager"_s}};
    MobileNumberBodyModel &card = open<MobileNumberBodyModel>();
    // Collects the places both cards ask for, in order, so one comparison at the end covers the
    // two.
    QStringList locations;
    QObject::connect(&card, &MobileNumberBodyModel::navigateRequested,
                     [&locations](const QString &location) { locations << location; });
    card.activate(u"security-phone"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return recorder.phoneChecks.size() == 1; }, u"recorder.phoneChecks.size() == 1"_s));
    // The check is opened with the masked number from the overview, just as the card has it.
    EXPECT_EQ(recorder.phoneChecks, QStringList{u"•• 21"_s});
    card.activate(u"security-phone-change"_s, nullptr);

    fresh();
    // Set before the second card opens; it is what makes the card lead to a different page.
    singleSite = Site{u"Plant Seven"_s, u"plant-7"_s};
    // Without a phone in the overview, the row to use is the one that adds a number, not the one
    // that changes it.
    overview = {};
    MobileNumberBodyModel &single = open<MobileNumberBodyModel>();
    QObject::connect(&single, &MobileNumberBodyModel::navigateRequested,
                     [&locations](const QString &location) { locations << location; });
    single.activate(u"security-phone-add"_s, nullptr);
    // The first entry comes from the change row with no single site set, the second from the add
    // row with "plant-7" as the single site, which leads on to the contact methods.
    EXPECT_EQ(locations, (QStringList{u"/settings/notifications"_s, u"/settings/notifications/contact-methods"_s}));
}

} // namespace

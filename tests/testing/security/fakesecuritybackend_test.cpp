// The fake security backend's state machine on a virtual clock: codes with
// tries and the resend wait, expiry, the other device's answer, and the
// step-up that guards passkey changes.
#include "security/fakesecuritybackend.h"

#include "clock/virtualclock.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>

using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// One reply of the backend in a form that is easy to compare. A reply without a body becomes an
// empty object, so code() is then an empty string instead of a failure.
struct Answer {
    int status = 0;
    QJsonObject body;

    [[nodiscard]] QString code() const { return body.value(u"code"_s).toString(); }
};

class FakeSecurityBackendTest : public ::testing::Test {
protected:
    // Calls the backend directly, with no HTTP in between. The request comes from device
    // "dev-this" unless the test passes its own x-device-id.
    Answer call(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                FakeSecurityBackend::Headers headers = {})
    {
        if (!headers.contains("x-device-id"))
            headers.insert("x-device-id", "dev-this");
        const FakeSecurityReply reply = backend.handle(method, path, headers, body);
        return {reply.status, reply.body.value_or(QJsonObject())};
    }
    // Returns only the id. The status is not checked, so a refused call shows up as an empty id in
    // the steps that follow.
    QString openChallenge() { return call("POST", u"/me/security/challenge"_s).body.value(u"challenge_id"_s).toString(); }
    Answer sendCode(const QString &id, const QString &rung = u"sms"_s)
    {
        return call("POST", u"/stepup/%1/code/send"_s.arg(id), {{u"rung"_s, rung}});
    }
    Answer verifyCode(const QString &id, const QString &code)
    {
        return call("POST", u"/stepup/%1/code/verify"_s.arg(id), {{u"code"_s, code}});
    }
    QString status(const QString &id) { return call("GET", u"/stepup/%1/status"_s.arg(id)).body[u"status"_s].toString(); }
    // Opens a challenge and completes it with an emailed code, which leaves the sms resend wait of
    // that challenge untouched. It relies on the code sink having stored the code by the time the
    // send returns, and it adds one entry to the list of codes. The virtual clock does not move.
    QString verifiedChallenge()
    {
        const QString id = openChallenge();
        EXPECT_EQ(sendCode(id, u"email"_s).status, 200);
        EXPECT_EQ(verifyCode(id, codes.last().code).status, 200);
        return id;
    }
    // Gives a well-formed code that differs from the newest one: "000000", or "111111" if the
    // newest happens to be "000000". At least one code must have been sent before.
    QString wrongCode() const { return codes.last().code == u"000000"_s ? u"111111"_s : u"000000"_s; }

    // Must stay above the backend, whose initialiser reads it; members are initialised in the
    // order they are declared. The fixed start also lets tests compare expiry times as literal
    // text.
    VirtualClock clock{QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC)};
    FakeSecurityBackend backend{FakeSecurityUser::demo(u"north-basin"_s, u"d•••@demo.fernlo.example"_s, clock.nowUtc()),
                                clock};
    // The codes the backend has sent, oldest first, over all rungs and challenges. This is how a
    // test learns a code that a user would read on the phone or in the mail.
    QList<FakeSentCode> codes;

    void SetUp() override
    {
        backend.setCodeSink([this](const FakeSentCode &code) { codes.append(code); });
    }
};

} // namespace

TEST_F(FakeSecurityBackendTest, TheOverviewMarksTheCallingDeviceAndKeepsItsId)
{
    const QJsonObject overview = call("GET", u"/me/security"_s).body;
    ASSERT_EQ(overview[u"passkeys"_s].toArray().size(), 2);
    EXPECT_EQ(overview[u"passkeys"_s][0][u"name"_s], u"Work laptop"_s);
    EXPECT_EQ(overview[u"passkeys"_s][0][u"backed_up"_s], true);
    EXPECT_EQ(overview[u"phone"_s][u"masked"_s], u"+44 •••• ••• 321"_s);
    EXPECT_EQ(overview[u"phone"_s][u"verified"_s], true);
    EXPECT_EQ(overview[u"phone"_s][u"source"_s], u"goalert"_s);
    EXPECT_EQ(overview[u"phone"_s][u"source_client"_s], u"north-basin"_s);
    EXPECT_EQ(overview[u"email"_s][u"masked"_s], u"d•••@demo.fernlo.example"_s);
    EXPECT_EQ(overview[u"passkey_login_enabled"_s], false);
    const QJsonArray devices = overview[u"approval_devices"_s].toArray();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0][u"device_id"_s], u"dev-this"_s);
    EXPECT_EQ(devices[0][u"this_device"_s], true);
    EXPECT_EQ(devices[1][u"label"_s], u"Pixel 8"_s);
    EXPECT_EQ(devices[1][u"this_device"_s], false);
    EXPECT_EQ(overview[u"removed_approval_devices"_s][0][u"label"_s], u"Old iPad"_s);

    // Another installation later is not this device.
    const QJsonObject other = call("GET", u"/me/security"_s, {}, {{"x-device-id", "dev-other"}}).body;
    // The entry keeps its id whoever asks. Only the this_device flag changes, as it follows the
    // x-device-id of each request.
    EXPECT_EQ(other[u"approval_devices"_s][0][u"device_id"_s], u"dev-this"_s);
    EXPECT_EQ(other[u"approval_devices"_s][0][u"this_device"_s], false);
}

TEST_F(FakeSecurityBackendTest, AChallengeOffersEveryRungAndPushesOnlyToOtherDevices)
{
    const Answer answer = call("POST", u"/me/security/challenge"_s);
    ASSERT_EQ(answer.status, 200);
    const QJsonObject rungs = answer.body[u"rungs"_s].toObject();
    EXPECT_EQ(rungs[u"passkey"_s][u"options"_s][u"allowCredentials"_s].toArray().size(), 2);
    const QJsonArray devices = rungs[u"push"_s][u"devices"_s].toArray();
    // Two devices can approve, but the one that asks is left out, so one remains to push to.
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0][u"label"_s], u"Pixel 8"_s);
    EXPECT_EQ(rungs[u"sms"_s][u"available"_s], true);
    EXPECT_EQ(rungs[u"sms"_s][u"masked"_s], u"+44 •••• ••• 321"_s);
    EXPECT_EQ(rungs[u"email"_s][u"masked"_s], u"d•••@demo.fernlo.example"_s);
    // Opened at 09:00:00 on the virtual clock with a lifetime of five minutes.
    EXPECT_EQ(answer.body[u"expires_at"_s], u"2024-05-01T09:05:00Z"_s);

    // A number that is not verified texts no codes.
    backend.user().phone->verified = false;
    const QString id = openChallenge();
    EXPECT_EQ(sendCode(id).code(), u"rung_unavailable"_s);
    // Only the sms rung is blocked; the same challenge can still be completed by email.
    EXPECT_EQ(sendCode(id, u"email"_s).status, 200);
}

TEST_F(FakeSecurityBackendTest, WrongCodesCountDownUntilTheChallengeLocks)
{
    const QString id = openChallenge();
    const Answer sent = sendCode(id);
    ASSERT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body[u"sent"_s], true);
    EXPECT_EQ(sent.body[u"masked"_s], u"+44 •••• ••• 321"_s);
    EXPECT_EQ(sent.body[u"resend_after_s"_s], 30);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes[0].challengeId, id);
    EXPECT_EQ(codes[0].rung, u"sms"_s);
    EXPECT_TRUE(QRegularExpression(u"^\\d{6}$"_s).match(codes[0].code).hasMatch());

    const QString right = codes[0].code;
    // A challenge allows five tries. Four wrong codes leave 4, 3, 2 and 1, and the fifth one locks
    // it.
    for (int left : {4, 3, 2, 1}) {
        const Answer wrong = verifyCode(id, wrongCode());
        EXPECT_EQ(wrong.status, 400);
        EXPECT_EQ(wrong.code(), u"code_invalid"_s);
        EXPECT_EQ(wrong.body[u"attempts_left"_s], left);
    }
    EXPECT_EQ(verifyCode(id, wrongCode()).code(), u"too_many_attempts"_s);
    // Once locked, even the right code is refused. The challenge is not finished by this, so its
    // status stays pending.
    const Answer locked = verifyCode(id, right);
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.code(), u"too_many_attempts"_s);
    EXPECT_EQ(status(id), u"pending"_s);
}

TEST_F(FakeSecurityBackendTest, ResendWaitsPerRungAndANewCodeReplacesTheOld)
{
    const QString id = openChallenge();
    ASSERT_EQ(sendCode(id).status, 200);
    const QString first = codes.last().code;

    clock.advance(10'500);
    const Answer early = sendCode(id);
    EXPECT_EQ(early.status, 429);
    EXPECT_EQ(early.code(), u"resend_cooldown"_s);
    // After 10.5 s of the 30 s wait 19.5 s are left, and the answer rounds up to whole seconds.
    EXPECT_EQ(early.body[u"resend_after_s"_s], 20);
    EXPECT_EQ(sendCode(id, u"email"_s).status, 200);  // the other rung has its own wait

    clock.advance(19'500);
    // 10.5 s and 19.5 s make exactly 30 s, so the wait is over at the boundary itself and not just
    // after it.
    ASSERT_EQ(sendCode(id).status, 200);
    EXPECT_EQ(codes.size(), 3);
    // Two draws can give the same six digits. The old code would then be the valid one, so the
    // check only runs when they differ.
    if (codes.last().code != first) {
        EXPECT_EQ(verifyCode(id, first).code(), u"code_invalid"_s);
    }
    const Answer verified = verifyCode(id, codes.last().code);
    EXPECT_EQ(verified.status, 200);
    EXPECT_EQ(verified.body[u"status"_s], u"verified"_s);
    // Only a challenge that guards a command has a run to report.
    EXPECT_FALSE(verified.body.contains(u"run_id"_s));
    const QJsonObject state = call("GET", u"/stepup/%1/status"_s.arg(id)).body;
    EXPECT_EQ(state[u"status"_s], u"verified"_s);
    EXPECT_EQ(state[u"verified_rung"_s], u"sms"_s);
}

// All three challenges are past their lifetime when they are checked, yet the first two keep the
// state they ended in. A finished challenge therefore answers 409 and not 410: its end state
// counts before expiry. The third lapses at exactly its lifetime.
TEST_F(FakeSecurityBackendTest, AFinishedOrLapsedChallengeRefusesEveryCompletion)
{
    const QString verified = verifiedChallenge();
    const QString denied = openChallenge();
    ASSERT_EQ(call("POST", u"/stepup/%1/deny"_s.arg(denied)).status, 204);
    const QString lapsed = openChallenge();
    ASSERT_EQ(sendCode(lapsed).status, 200);
    const QString lapsedCode = codes.last().code;
    clock.advance(FakeSecurityBackend::challengeLifetimeS * 1000);

    struct Case {
        QString id;
        QString status;
        int refusal;
        QString code;
    };
    for (const Case &c : {Case{verified, u"verified"_s, 409, u"challenge_consumed"_s},
                          Case{denied, u"denied"_s, 409, u"challenge_consumed"_s},
                          Case{lapsed, u"expired"_s, 410, u"challenge_expired"_s}}) {
        SCOPED_TRACE(c.status.toStdString());
        EXPECT_EQ(status(c.id), c.status);
        // The four calls all run while this list is built, before the first check. The code
        // belongs to the lapsed challenge, but that makes no difference to the others, since a
        // finished challenge is refused before its code is looked at.
        for (const Answer &answer : {verifyCode(c.id, lapsedCode), sendCode(c.id, u"email"_s),
                                     call("POST", u"/stepup/%1/push"_s.arg(c.id)),
                                     call("POST", u"/stepup/%1/passkey"_s.arg(c.id), {{u"credential"_s, QJsonObject()}})}) {
            EXPECT_EQ(answer.status, c.refusal);
            EXPECT_EQ(answer.code(), c.code);
        }
        // The calls that play the other device are bound by the same rule as the requests.
        EXPECT_FALSE(backend.approvePending(c.id));
        EXPECT_FALSE(backend.denyPending(c.id));
    }
    EXPECT_EQ(call("POST", u"/stepup/%1/deny"_s.arg(denied)).status, 204);  // denying again changes nothing
    EXPECT_EQ(call("GET", u"/stepup/nope/status"_s).status, 404);
}

TEST_F(FakeSecurityBackendTest, TheOtherDeviceApprovesOrDeniesAPushedChallenge)
{
    const QString approved = openChallenge();
    const Answer pushed = call("POST", u"/stepup/%1/push"_s.arg(approved));
    ASSERT_EQ(pushed.status, 200);
    // The number of devices the push went to, not a flag.
    EXPECT_EQ(pushed.body[u"sent"_s], 1);
    EXPECT_EQ(status(approved), u"pending"_s);
    EXPECT_TRUE(backend.approvePending(approved));
    const QJsonObject state = call("GET", u"/stepup/%1/status"_s.arg(approved)).body;
    EXPECT_EQ(state[u"status"_s], u"verified"_s);
    EXPECT_EQ(state[u"verified_rung"_s], u"push"_s);

    const QString denied = openChallenge();
    // Nothing was pushed for this challenge: the other device can answer any pending one.
    EXPECT_TRUE(backend.denyPending(denied));
    EXPECT_EQ(status(denied), u"denied"_s);
    EXPECT_EQ(backend.challengeStatus(denied), u"denied"_s);

    // On this platform no passkey assertion is ever accepted.
    const QString id = openChallenge();
    EXPECT_EQ(call("POST", u"/stepup/%1/passkey"_s.arg(id), {{u"credential"_s, QJsonObject{{u"id"_s, u"x"_s}}}}).code(),
              u"passkey_invalid"_s);
}

// Goes through each way a step-up can fall short, then shows that a good one pays for a single
// removal.
TEST_F(FakeSecurityBackendTest, RemovingAPasskeyTakesOneVerifiedSecurityChallenge)
{
    const QString passkeyId = backend.user().passkeys[1].id;
    const QString path = u"/me/security/passkeys/"_s + passkeyId;
    const QString pending = openChallenge();
    FakeCommandRequest request;
    request.label = u"Start pump"_s;
    const QString command = backend.createCommandChallenge(request);
    ASSERT_TRUE(backend.approvePending(command));
    const QString stale = verifiedChallenge();
    clock.advance(FakeSecurityBackend::stepUpUseS * 1000);

    // In order: no id, an id that was never issued, a challenge nobody verified, one approved for
    // a command instead of a security change, and one verified too long ago. All get the same
    // answer, so the reason is not told apart.
    for (const QByteArray &stepUp : QList<QByteArray>{"", "su_unknown", pending.toLatin1(), command.toLatin1(), stale.toLatin1()}) {
        SCOPED_TRACE(stepUp.toStdString());
        const Answer refused = call("DELETE", path, {}, {{"x-step-up", stepUp}});
        EXPECT_EQ(refused.status, 403);
        EXPECT_EQ(refused.code(), u"stepup_required"_s);
    }
    EXPECT_EQ(backend.user().passkeys.size(), 2);

    const QString good = verifiedChallenge();
    // A request that fails for another reason must not use up the step-up, because the next call
    // succeeds with the same one.
    EXPECT_EQ(call("DELETE", u"/me/security/passkeys/pk_gone"_s, {}, {{"x-step-up", good.toLatin1()}}).code(),
              u"passkey_not_found"_s);
    EXPECT_EQ(call("DELETE", path, {}, {{"x-step-up", good.toLatin1()}}).status, 204);
    EXPECT_EQ(backend.user().passkeys.size(), 1);
    EXPECT_EQ(status(good), u"consumed"_s);
    // Aims at the passkey that is left, so the refusal can only come from the spent step-up and
    // not from a missing passkey.
    EXPECT_EQ(call("DELETE", u"/me/security/passkeys/"_s + backend.user().passkeys[0].id, {},
                   {{"x-step-up", good.toLatin1()}})
                  .status,
              403);
}

TEST_F(FakeSecurityBackendTest, AddingAFurtherPasskeyNeedsAStepUpButTheFirstDoesNot)
{
    // The demo user already has two passkeys, so this counts as a further one.
    EXPECT_EQ(call("POST", u"/me/security/passkeys/options"_s).code(), u"stepup_required"_s);
    const QString stepUp = verifiedChallenge();
    const Answer options = call("POST", u"/me/security/passkeys/options"_s, {}, {{"x-step-up", stepUp.toLatin1()}});
    ASSERT_EQ(options.status, 200);
    EXPECT_EQ(options.body[u"options"_s][u"excludeCredentials"_s].toArray().size(), 2);
    // This id names the registration and is not the step-up's. It is good for one passkey: posting
    // the same body again is refused as consumed.
    const QString registration = options.body[u"challenge_id"_s].toString();
    const QJsonObject add{{u"challenge_id"_s, registration},
                          {u"credential"_s, QJsonObject{{u"id"_s, u"cred-1"_s}}},
                          {u"name"_s, u"  Desk  "_s}};
    const Answer added = call("POST", u"/me/security/passkeys"_s, add);
    EXPECT_EQ(added.status, 201);
    EXPECT_EQ(added.body[u"passkey"_s][u"name"_s], u"Desk"_s);
    EXPECT_EQ(call("POST", u"/me/security/passkeys"_s, add).code(), u"challenge_consumed"_s);

    backend.user().passkeys.clear();
    // With no passkey left there is nothing to step up from, so the call passes without the
    // header.
    EXPECT_EQ(call("POST", u"/me/security/passkeys/options"_s).status, 200);
}

TEST_F(FakeSecurityBackendTest, PasskeyRenameAndSignInSwitch)
{
    const QString id = backend.user().passkeys[0].id;
    const Answer renamed = call("PATCH", u"/me/security/passkeys/"_s + id, {{u"name"_s, u"Laptop"_s}});
    EXPECT_EQ(renamed.body[u"passkey"_s][u"name"_s], u"Laptop"_s);
    // A name is trimmed before it is checked, so a single space counts as empty.
    EXPECT_EQ(call("PATCH", u"/me/security/passkeys/"_s + id, {{u"name"_s, u" "_s}}).status, 400);

    EXPECT_EQ(call("PUT", u"/me/security/passkey-login"_s, {{u"enabled"_s, true}}).status, 204);
    EXPECT_TRUE(backend.user().passkeyLoginEnabled);
    // The text "true" is not a JSON boolean and is refused rather than converted.
    EXPECT_EQ(call("PUT", u"/me/security/passkey-login"_s, {{u"enabled"_s, u"true"_s}}).status, 400);
    backend.user().passkeys.clear();
    // Sign-in by passkey cannot be switched on without a passkey; the request is well formed,
    // hence 409 and not 400.
    EXPECT_EQ(call("PUT", u"/me/security/passkey-login"_s, {{u"enabled"_s, true}}).status, 409);
}

TEST_F(FakeSecurityBackendTest, TheMobileNumberIsVerifiedWithATextedCode)
{
    backend.user().phone->verified = false;
    // With no code sent yet the answer is the same as for a stale one.
    EXPECT_EQ(call("POST", u"/me/security/phone/verify"_s, {{u"code"_s, u"123456"_s}}).code(), u"challenge_expired"_s);
    const Answer sent = call("POST", u"/me/security/phone/verify/send"_s);
    ASSERT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body[u"resend_after_s"_s], 30);
    ASSERT_EQ(codes.size(), 1);
    // The number is verified outside any step-up, so the code carries no challenge id.
    EXPECT_TRUE(codes[0].challengeId.isEmpty());
    EXPECT_EQ(call("POST", u"/me/security/phone/verify/send"_s).code(), u"resend_cooldown"_s);

    const Answer wrong = call("POST", u"/me/security/phone/verify"_s, {{u"code"_s, wrongCode()}});
    EXPECT_EQ(wrong.body[u"attempts_left"_s], 4);
    const Answer right = call("POST", u"/me/security/phone/verify"_s, {{u"code"_s, codes[0].code}});
    EXPECT_EQ(right.status, 200);
    EXPECT_EQ(right.body[u"phone"_s][u"verified"_s], true);
    EXPECT_TRUE(backend.user().phone->verified);

    // A code goes stale after its lifetime.
    clock.advance(FakeSecurityBackend::phoneCodeLifetimeS * 1000);
    // The clock has moved on since the first send, so no resend wait stands in the way here.
    ASSERT_EQ(call("POST", u"/me/security/phone/verify/send"_s).status, 200);
    clock.advance(FakeSecurityBackend::phoneCodeLifetimeS * 1000);
    // A code whose age equals the lifetime is already stale.
    EXPECT_EQ(call("POST", u"/me/security/phone/verify"_s, {{u"code"_s, codes.last().code}}).code(),
              u"challenge_expired"_s);
}

TEST_F(FakeSecurityBackendTest, ApproversMoveBetweenTheListsByTheirDecodedIds)
{
    // The slash in the id has to travel as %2F. The path must be split first and decoded after, or
    // "tab/1" would become two segments.
    backend.user().approvers.append({u"tab/1"_s, u"Tablet"_s, u"ios"_s, clock.nowUtc(), u"command"_s, false});
    EXPECT_EQ(call("DELETE", u"/me/security/approver/tab%2F1"_s).status, 204);
    // The demo user starts with one removed device, the old iPad, and the tablet is added behind
    // it.
    ASSERT_EQ(backend.user().removedApprovers.size(), 2);
    EXPECT_EQ(backend.user().removedApprovers.last().deviceId, u"tab/1"_s);
    EXPECT_EQ(call("DELETE", u"/me/security/approver/tab%2F1"_s).code(), u"device_not_found"_s);

    EXPECT_EQ(call("POST", u"/me/security/approver/dev_old_ipad/allow"_s).status, 204);
    const QJsonObject overview = call("GET", u"/me/security"_s).body;
    EXPECT_EQ(overview[u"approval_devices"_s].toArray().last()[u"label"_s], u"Old iPad"_s);
    // Allowing a removed device enrols it anew, so its origin now reads "security". One entry, the
    // tablet, stays in the removed list.
    EXPECT_EQ(overview[u"approval_devices"_s].toArray().last()[u"enrolled_via"_s], u"security"_s);
    EXPECT_EQ(overview[u"removed_approval_devices"_s].toArray().size(), 1);
}

TEST_F(FakeSecurityBackendTest, ACommandChallengeShowsWhatItGuards)
{
    FakeCommandRequest request;
    request.site = u"north-basin"_s;
    request.label = u"Start pump"_s;
    request.description = u"Starts the transfer pump."_s;
    request.steps = {QJsonObject{{u"label"_s, u"Start"_s}, {u"mode"_s, u"auto"_s}}};
    request.runId = u"run-7"_s;
    request.deviceId = u"dev_pixel8"_s;
    request.deviceLabel = u"Pixel 8"_s;
    request.platform = u"android"_s;
    request.ipMasked = u"10.20.•.•"_s;
    const QString id = backend.createCommandChallenge(request);

    const QJsonObject info = call("GET", u"/stepup/"_s + id).body;
    EXPECT_EQ(info[u"status"_s], u"pending"_s);
    EXPECT_EQ(info[u"client"_s], u"north-basin"_s);
    EXPECT_EQ(info[u"command"_s][u"label"_s], u"Start pump"_s);
    EXPECT_EQ(info[u"command"_s][u"steps"_s].toArray().size(), 1);
    EXPECT_EQ(info[u"requested_from"_s][u"device_label"_s], u"Pixel 8"_s);
    EXPECT_EQ(info[u"requested_from"_s][u"ip_masked"_s], u"10.20.•.•"_s);
    EXPECT_EQ(info[u"expires_at"_s], u"2024-05-01T09:05:00Z"_s);
    EXPECT_TRUE(info[u"passkey_options"_s].isObject());

    ASSERT_EQ(sendCode(id, u"email"_s).status, 200);
    // The run id is handed out with the verification and again by later status calls, so the
    // caller can follow the command it released.
    EXPECT_EQ(verifyCode(id, codes.last().code).body[u"run_id"_s], u"run-7"_s);
    EXPECT_EQ(call("GET", u"/stepup/%1/status"_s.arg(id)).body[u"run_id"_s], u"run-7"_s);
    // The passkey options are offered only as long as the challenge can still be completed.
    EXPECT_FALSE(call("GET", u"/stepup/"_s + id).body.contains(u"passkey_options"_s));
}

TEST_F(FakeSecurityBackendTest, UnknownPathsAndMethods)
{
    EXPECT_EQ(call("GET", u"/me/security/nothing"_s).status, 404);
    // The path is known and only the method is wrong, which gives 405; an unknown path gives 404.
    EXPECT_EQ(call("DELETE", u"/me/security"_s).status, 405);
    // An empty id leaves an empty path segment, which must not match any challenge.
    EXPECT_EQ(call("GET", u"/stepup//status"_s).status, 404);
    EXPECT_TRUE(FakeSecurityBackend::serves(u"/stepup/x/status?y=1"_s));
    // A prefix counts only up to the end of a segment, so a longer word that merely starts the
    // same is not served. A query string, as in the line before, is ignored.
    EXPECT_FALSE(FakeSecurityBackend::serves(u"/me/securityx"_s));
}

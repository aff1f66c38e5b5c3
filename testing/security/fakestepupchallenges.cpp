// FakeSecurityBackend's step-up challenges: opening one, the /stepup/<id>
// routes, the other device's answer and the spending of a verified challenge
// by the write it guards.
#include "security/fakesecuritybackend.h"

#include "security/fakesecuritybackend_p.h"

namespace korvo::testing {
using namespace Qt::StringLiterals;

namespace {

// Names a challenge in the event lines; the id is kept whole.
QString shortId(const QString &id)
{
    return u"step-up "_s + id;
}

} // namespace

// Copies the user's current ways of verifying into a new pending record. push() and codeSend()
// work from that copy, so later changes to the devices or the number don't alter what an open
// challenge accepts. The returned reference points into m_challenges, a std::map, and stays valid
// when further challenges are added.
FakeChallenge &FakeSecurityBackend::Impl::open(std::optional<FakeCommandRequest> command, const QString &requesterId)
{
    FakeChallenge challenge;
    challenge.id = fakeSecureId(u"su_"_s);
    challenge.expiresAt = now().addSecs(challengeLifetimeS);
    challenge.requesterId = requesterId;
    for (const FakeApprover &device : std::as_const(m_user.approvers)) {
        // The asking device lends its label and platform but is left out of the push list, so it
        // isn't asked to approve its own request. With an empty requester id nothing matches and
        // every approver is listed.
        if (!requesterId.isEmpty() && device.deviceId == requesterId) {
            challenge.requesterLabel = device.label;
            challenge.requesterPlatform = device.platform;
            continue;
        }
        challenge.pushDevices.append(
            QJsonObject{{u"device_id"_s, device.deviceId}, {u"label"_s, device.label}, {u"platform"_s, device.platform}});
    }
    // For a command, the values sent with it replace those found in the approver record, even
    // where they are empty.
    if (command) {
        challenge.requesterLabel = command->deviceLabel;
        challenge.requesterPlatform = command->platform;
        challenge.requesterIp = command->ipMasked;
    }
    // Decided once, at opening: a number that becomes usable a minute later is not offered by this
    // challenge.
    if (m_user.phone && m_user.phone->usableAt(now()))
        challenge.smsMasked = m_user.phone->masked;
    challenge.emailMasked = m_user.emailMasked;
    // Without passkeys the options stay unset, and challengeAnswer() leaves that rung out.
    if (!m_user.passkeys.isEmpty()) {
        QJsonArray allow;
        for (const FakePasskey &passkey : std::as_const(m_user.passkeys))
            allow.append(QJsonObject{{u"type"_s, u"public-key"_s}, {u"id"_s, passkey.id}});
        challenge.passkeyOptions = QJsonObject{
            {u"challenge"_s, fakeSecureId({})},
            {u"rpId"_s, u"localhost"_s},
            {u"allowCredentials"_s, allow},
            {u"userVerification"_s, u"required"_s},
            {u"timeout"_s, 60000},
        };
    }
    // Moved only after the requester fields were read from it, and before the event line, which
    // reads it from the challenge.
    challenge.command = std::move(command);
    event(shortId(challenge.id) + (challenge.command ? u": opened for the command \"%1\""_s.arg(challenge.command->label)
                                                     : u": opened for a security change"_s));
    // The key is copied first because the challenge that holds the id is moved from in the next
    // call.
    const QString id = challenge.id;
    return m_challenges.insert_or_assign(id, std::move(challenge)).first->second;
}

// "expired" is worked out here and never stored, so code that reads the status field directly
// doesn't see it. Only a pending challenge expires: opened at 12:00:00, it is expired from
// 12:05:00 on, while one verified before then stays verified.
QString FakeSecurityBackend::Impl::statusOf(const FakeChallenge &challenge) const
{
    if (challenge.status == u"pending"_s && challenge.expiresAt <= now())
        return u"expired"_s;
    return challenge.status;
}

FakeChallenge *FakeSecurityBackend::Impl::pendingOr(const FakeRequest &r, FakeSecurityReply &refusal)
{
    // value(0) gives an empty string when the route passed no argument, which ends in the 404 and
    // not in an out-of-range access.
    const auto found = m_challenges.find(r.args.value(0));
    if (found == m_challenges.end()) {
        refusal = fakeRefusal(404, u"challenge_not_found"_s, u"No such verification."_s);
        return nullptr;
    }
    const QString status = statusOf(found->second);
    if (status == u"pending"_s)
        return &found->second;
    // An expired challenge answers 410; a verified, denied or consumed one answers 409. The
    // refusal is written only when the result is null.
    if (status == u"expired"_s)
        refusal = fakeRefusal(410, u"challenge_expired"_s, u"This verification expired."_s);
    else
        refusal = fakeRefusal(409, u"challenge_consumed"_s, u"This verification was already completed."_s);
    return nullptr;
}

// Doesn't check the status itself, so callers must first make sure that the challenge is pending.
// The time set here starts the stepUpUseS window.
void FakeSecurityBackend::Impl::verify(FakeChallenge &challenge, const QString &rung)
{
    challenge.status = u"verified"_s;
    challenge.verifiedAt = now();
    challenge.verifiedRung = rung;
    event(shortId(challenge.id) + u": verified by "_s + rung);
}

// Checks the step-up that guards a security write. With spend unset the challenge can be checked
// again; with it set, the status becomes consumed and a second write with the same id is refused.
bool FakeSecurityBackend::Impl::stepUpHolds(const QString &id, bool spend, const QString &what)
{
    const auto found = m_challenges.find(id);
    if (id.isEmpty() || found == m_challenges.end())
        return false;
    FakeChallenge &challenge = found->second;
    // A command's challenge never vouches for a security change. The window runs from the
    // verification, not the opening: opened at 12:00 and verified at 12:04, the challenge holds
    // until just before 12:14, although its expiresAt was 12:05.
    if (challenge.command || challenge.status != u"verified"_s || !challenge.verifiedAt ||
        challenge.verifiedAt->addSecs(stepUpUseS) <= now())
        return false;
    if (spend) {
        challenge.status = u"consumed"_s;
        event(shortId(id) + u": spent on the "_s + what);
    }
    return true;
}

FakeSecurityReply FakeSecurityBackend::Impl::securityChallenge(const FakeRequest &r)
{
    const FakeChallenge &challenge = open(std::nullopt, r.deviceId);
    return {200, challengeAnswer(challenge)};
}

QJsonObject FakeSecurityBackend::Impl::challengeAnswer(const FakeChallenge &challenge) const
{
    QJsonObject rungs;
    if (challenge.passkeyOptions)
        rungs.insert(u"passkey"_s, QJsonObject{{u"options"_s, *challenge.passkeyOptions}});
    if (!challenge.pushDevices.isEmpty())
        rungs.insert(u"push"_s, QJsonObject{{u"devices"_s, challenge.pushDevices}});
    // A number that was not usable at opening is still listed, with "available" false.
    if (m_user.phone) {
        rungs.insert(u"sms"_s,
                     QJsonObject{{u"available"_s, challenge.smsMasked.has_value()}, {u"masked"_s, m_user.phone->masked}});
    }
    rungs.insert(u"email"_s, QJsonObject{{u"masked"_s, challenge.emailMasked}});
    QJsonObject answer{{u"challenge_id"_s, challenge.id},
                       {u"expires_at"_s, fakeUtc(challenge.expiresAt)},
                       {u"rungs"_s, rungs}};
    if (challenge.command)
        answer.insert(u"run_id"_s, challenge.command->runId);
    return answer;
}

// Answers for a challenge in any state, including expired and completed ones, so it looks the
// record up itself and doesn't use pendingOr().
FakeSecurityReply FakeSecurityBackend::Impl::info(const FakeRequest &r)
{
    const auto found = m_challenges.find(r.args[0]);
    if (found == m_challenges.end())
        return fakeRefusal(404, u"challenge_not_found"_s, u"No such verification."_s);
    const FakeChallenge &challenge = found->second;
    const QString status = statusOf(challenge);
    QJsonObject json{{u"status"_s, status}, {u"expires_at"_s, fakeUtc(challenge.expiresAt)}};
    QJsonObject from;
    for (const auto &[key, value] : {std::pair{u"device_label"_s, challenge.requesterLabel},
                                     std::pair{u"platform"_s, challenge.requesterPlatform},
                                     std::pair{u"ip_masked"_s, challenge.requesterIp}}) {
        // Unknown details are left out one by one; "requested_from" itself is present even when
        // empty.
        if (!value.isEmpty())
            from.insert(key, value);
    }
    json.insert(u"requested_from"_s, from);
    if (challenge.command) {
        json.insert(u"client"_s, challenge.command->site);
        json.insert(u"command"_s, QJsonObject{{u"label"_s, challenge.command->label},
                                              {u"description"_s, challenge.command->description},
                                              {u"steps"_s, challenge.command->steps}});
    }
    // Once the challenge can no longer be completed, the passkey options are withheld.
    if (status == u"pending"_s && challenge.passkeyOptions)
        json.insert(u"passkey_options"_s, *challenge.passkeyOptions);
    return {200, json};
}

FakeSecurityReply FakeSecurityBackend::Impl::status(const FakeRequest &r)
{
    const auto found = m_challenges.find(r.args[0]);
    if (found == m_challenges.end())
        return fakeRefusal(404, u"challenge_not_found"_s, u"No such verification."_s);
    const FakeChallenge &challenge = found->second;
    QJsonObject json{{u"status"_s, statusOf(challenge)}};
    // Stays in the answer after the challenge is spent, since consuming changes only the status.
    if (challenge.verifiedRung)
        json.insert(u"verified_rung"_s, *challenge.verifiedRung);
    if (challenge.command)
        json.insert(u"run_id"_s, challenge.command->runId);
    return {200, json};
}

// Only writes an event line for each device and leaves the challenge pending. The other device's
// answer arrives through approvePending() or denyPending().
FakeSecurityReply FakeSecurityBackend::Impl::push(const FakeRequest &r)
{
    FakeSecurityReply refusal;
    FakeChallenge *challenge = pendingOr(r, refusal);
    if (!challenge)
        return refusal;
    if (challenge->pushDevices.isEmpty())
        return fakeRefusal(409, u"rung_unavailable"_s, u"No other device can approve."_s);
    for (const QJsonValue &device : std::as_const(challenge->pushDevices))
        event(shortId(challenge->id) + u": approval asked on "_s + device[u"label"_s].toString());
    return {200, QJsonObject{{u"sent"_s, challenge->pushDevices.size()}}};
}

FakeSecurityReply FakeSecurityBackend::Impl::codeSend(const FakeRequest &r)
{
    FakeSecurityReply refusal;
    FakeChallenge *challenge = pendingOr(r, refusal);
    if (!challenge)
        return refusal;
    const QString rung = r.body.value(u"rung"_s).toString();
    QString masked;
    // An "sms" request without an offered number falls through to the refusal, as does an unknown
    // or missing rung.
    if (rung == u"sms"_s && challenge->smsMasked)
        masked = *challenge->smsMasked;
    else if (rung == u"email"_s)
        masked = challenge->emailMasked;
    else
        return fakeRefusal(409, u"rung_unavailable"_s, u"That way of verifying isn't offered."_s);
    // Both rungs share the challenge's one code record, so a code sent by e-mail replaces one
    // texted before. A reply comes back only when the send is refused.
    if (std::optional<FakeSecurityReply> cooling = sendCode(challenge->code, challenge->id, rung, masked))
        return *cooling;
    return {200, QJsonObject{{u"sent"_s, true}, {u"masked"_s, masked}, {u"resend_after_s"_s, resendCooldownS}}};
}

// The pending check comes before the code check, so a code typed after expiry gets the 410 and
// costs no try.
FakeSecurityReply FakeSecurityBackend::Impl::codeVerify(const FakeRequest &r)
{
    FakeSecurityReply refusal;
    FakeChallenge *challenge = pendingOr(r, refusal);
    if (!challenge)
        return refusal;
    const QString typed = r.body.value(u"code"_s).toString();
    if (std::optional<FakeSecurityReply> wrong = checkCode(challenge->code, typed, shortId(challenge->id)))
        return *wrong;
    // The rung recorded is the one stored with the code, not one named by the request.
    verify(*challenge, challenge->code.rung);
    QJsonObject json{{u"status"_s, u"verified"_s}};
    if (challenge->command)
        json.insert(u"run_id"_s, challenge->command->runId);
    return {200, json};
}

FakeSecurityReply FakeSecurityBackend::Impl::passkey(const FakeRequest &r)
{
    FakeSecurityReply refusal;
    // Unknown, expired and completed challenges still get their own refusals; a pending one stays
    // pending.
    if (!pendingOr(r, refusal))
        return refusal;
    // No assertion can be checked here: this platform has no authenticator.
    return fakeRefusal(400, u"passkey_invalid"_s, u"The passkey could not be checked."_s);
}

FakeSecurityReply FakeSecurityBackend::Impl::deny(const FakeRequest &r)
{
    const auto found = m_challenges.find(r.args[0]);
    // Denying twice succeeds both times. This must come before pendingOr(), which would answer 409
    // for a challenge already denied.
    if (found != m_challenges.end() && found->second.status == u"denied"_s)
        return fakeNoContent();
    FakeSecurityReply refusal;
    FakeChallenge *challenge = pendingOr(r, refusal);
    if (!challenge)
        return refusal;
    challenge->status = u"denied"_s;
    event(shortId(challenge->id) + u": denied"_s);
    return fakeNoContent();
}

bool FakeSecurityBackend::approvePending(const QString &challengeId)
{
    const auto found = d->m_challenges.find(challengeId);
    // Compares statusOf() and not the stored status, which still reads "pending" after expiry.
    if (found == d->m_challenges.end() || d->statusOf(found->second) != u"pending"_s)
        return false;
    d->verify(found->second, u"push"_s);
    return true;
}

// Unlike the deny route, a second denial returns false here.
bool FakeSecurityBackend::denyPending(const QString &challengeId)
{
    const auto found = d->m_challenges.find(challengeId);
    if (found == d->m_challenges.end() || d->statusOf(found->second) != u"pending"_s)
        return false;
    found->second.status = u"denied"_s;
    d->event(shortId(challengeId) + u": denied on the other device"_s);
    return true;
}

QString FakeSecurityBackend::createCommandChallenge(FakeCommandRequest request)
{
    // Copied before the move, because open() takes the id by reference and would otherwise read it
    // from the moved-from request.
    const QString requester = request.deviceId;
    return d->open(std::move(request), requester).id;
}

QJsonObject FakeSecurityBackend::openCommandChallenge(FakeCommandRequest request)
{
    const QString requester = request.deviceId;
    return d->challengeAnswer(d->open(std::move(request), requester));
}

std::optional<QString> FakeSecurityBackend::challengeStatus(const QString &challengeId) const
{
    const auto found = d->m_challenges.find(challengeId);
    if (found == d->m_challenges.end())
        return std::nullopt;
    return d->statusOf(found->second);
}

} // namespace korvo::testing

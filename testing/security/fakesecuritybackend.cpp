/*
 * Plays the server side of the account security and step-up requests for one user held in memory.
 * handle() reads the headers into a FakeRequest, lets claimCaller() tie the caller to a device,
 * and has dispatch() find the handler in the route table by method and path. Handlers change the
 * user, the phone code or the open passkey registrations and return a status with an optional JSON
 * body. Those changes last from one request to the next, and waits and expiries are measured
 * against now(). Codes and events go out through sinks the test may set.
 */
#include "security/fakesecuritybackend.h"

#include "security/fakesecuritybackend_p.h"

#include <QRandomGenerator>
#include <QUrl>

namespace korvo::testing {
using namespace Qt::StringLiterals;

namespace {

using Handler = FakeSecurityReply (FakeSecurityBackend::Impl::*)(const FakeRequest &);

struct Route {
    const char *method;
    QStringList pattern;  // "*" takes any one segment
    // Gets in args what each "*" of the pattern took, in order, so it may read args[0] only if its
    // pattern has a "*".
    Handler handler;
};

const QList<Route> &routes()
{
    using I = FakeSecurityBackend::Impl;
    static const QList<Route> table{
        {"GET", {u"me"_s, u"security"_s}, &I::overview},
        {"POST", {u"me"_s, u"security"_s, u"phone"_s, u"verify"_s, u"send"_s}, &I::phoneVerifySend},
        {"POST", {u"me"_s, u"security"_s, u"phone"_s, u"verify"_s}, &I::phoneVerify},
        {"PUT", {u"me"_s, u"security"_s, u"passkey-login"_s}, &I::passkeyLogin},
        {"POST", {u"me"_s, u"security"_s, u"passkeys"_s, u"options"_s}, &I::passkeyOptions},
        {"POST", {u"me"_s, u"security"_s, u"passkeys"_s}, &I::addPasskey},
        {"PATCH", {u"me"_s, u"security"_s, u"passkeys"_s, u"*"_s}, &I::renamePasskey},
        {"DELETE", {u"me"_s, u"security"_s, u"passkeys"_s, u"*"_s}, &I::deletePasskey},
        {"POST", {u"me"_s, u"security"_s, u"challenge"_s}, &I::securityChallenge},
        {"POST", {u"me"_s, u"security"_s, u"approver"_s, u"*"_s, u"allow"_s}, &I::allowApprover},
        {"DELETE", {u"me"_s, u"security"_s, u"approver"_s, u"*"_s}, &I::removeApprover},
        {"GET", {u"stepup"_s, u"*"_s}, &I::info},
        {"GET", {u"stepup"_s, u"*"_s, u"status"_s}, &I::status},
        {"POST", {u"stepup"_s, u"*"_s, u"push"_s}, &I::push},
        {"POST", {u"stepup"_s, u"*"_s, u"code"_s, u"send"_s}, &I::codeSend},
        {"POST", {u"stepup"_s, u"*"_s, u"code"_s, u"verify"_s}, &I::codeVerify},
        {"POST", {u"stepup"_s, u"*"_s, u"passkey"_s}, &I::passkey},
        {"POST", {u"stepup"_s, u"*"_s, u"deny"_s}, &I::deny},
    };
    return table;
}

// Returns the segments that "*" took, or nullopt if the path does not fit. An empty list is still
// a match: it means the pattern has no "*". An empty segment never fills a "*", so /stepup//status
// matches no row.
std::optional<QStringList> match(const QStringList &pattern, const QStringList &segments)
{
    if (pattern.size() != segments.size())
        return std::nullopt;
    QStringList args;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u"*"_s) {
            if (segments[i].isEmpty())
                return std::nullopt;
            args.append(segments[i]);
        } else if (pattern[i] != segments[i]) {
            return std::nullopt;
        }
    }
    return args;
}

QStringList decodedSegments(const QString &rawPath)
{
    // The query goes first, so "/stepup/a%2Fb/status?x=1" becomes "stepup", "a/b", "status".
    // Decoding must follow the split, or the escaped slash in the id would cut it in two. A
    // trailing slash leaves an empty last segment.
    QString path = rawPath.section(u'?', 0, 0);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    QStringList segments = path.split(u'/');
    for (QString &segment : segments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    return segments;
}

// Compares without an early exit, so the time taken tells nothing of the code.
bool sameCode(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    char16_t diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= a[i].unicode() ^ b[i].unicode();
    return diff == 0;
}

QString sixDigits()
{
    // The number runs from 0 to 999999 and is padded with zeros, so 42 becomes "000042". Codes
    // must stay strings, or the leading zeros would be lost.
    return u"%1"_s.arg(QRandomGenerator::system()->bounded(1'000'000), 6, 10, QLatin1Char('0'));
}

qint64 secondsUntil(const QDateTime &from, const QDateTime &to)
{
    const qint64 ms = from.msecsTo(to);
    // Rounds up, so that a client waiting this long does not come back too early: 1 ms gives 1,
    // 1000 ms gives 1 and 1001 ms gives 2.
    return (ms + 999) / 1000;
}

} // namespace

FakeSecurityReply fakeRefusal(int status, const QString &code, const QString &detail, const QJsonObject &extra)
{
    QJsonObject body{{u"code"_s, code}, {u"detail"_s, detail}};
    // Inserted after the two standard fields, so an extra entry named "code" or "detail" would
    // replace them.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body.insert(it.key(), it.value());
    return {status, body};
}

FakeSecurityReply fakeNoContent()
{
    // nullopt means no body at all, which is not the same as an empty object.
    return {204, std::nullopt};
}

FakeSecurityBackend::Impl::Impl(FakeSecurityUser user, Clock &clock)
    : m_user(std::move(user))
    , m_clock(clock)
{
}

void FakeSecurityBackend::Impl::event(const QString &line) const
{
    if (m_eventSink)
        m_eventSink(line);
}

// Gives the caller's id to the first approver still marked claimsCaller, once. An id that is
// already an approver changes nothing, so repeated requests from one device claim one entry at
// most. A removed device claims nothing either; otherwise its next request could make it an
// approver again under another entry.
void FakeSecurityBackend::Impl::claimCaller(const QString &deviceId)
{
    if (deviceId.isEmpty())
        return;
    for (const FakeApprover &device : std::as_const(m_user.approvers)) {
        if (device.deviceId == deviceId)
            return;
    }
    for (const FakeRemovedApprover &device : std::as_const(m_user.removedApprovers)) {
        if (device.deviceId == deviceId)
            return;
    }
    for (FakeApprover &device : m_user.approvers) {
        if (device.claimsCaller) {
            device.deviceId = deviceId;
            device.claimsCaller = false;
            return;
        }
    }
}

FakeSecurityReply FakeSecurityBackend::Impl::dispatch(const QByteArray &method, const QStringList &segments,
                                                      FakeRequest request)
{
    bool pathKnown = false;
    for (const Route &route : routes()) {
        std::optional<QStringList> args = match(route.pattern, segments);
        if (!args)
            continue;
        if (method != route.method) {
            pathKnown = true;
            continue;
        }
        request.method = method;
        request.args = std::move(*args);
        return (this->*route.handler)(request);
    }
    if (pathKnown)
        return {405, QJsonObject{{u"detail"_s, u"Method Not Allowed"_s}}};
    return {404, QJsonObject{{u"detail"_s, u"Not Found"_s}}};
}

// Returns nullopt once a code is sent, or the refusal to pass on. The wait counts per rung, so a
// code just sent over one rung does not hold up another. Expiry and tries are left to the caller.
std::optional<FakeSecurityReply> FakeSecurityBackend::Impl::sendCode(FakeOneTimeCode &code, const QString &challengeId,
                                                                     const QString &rung, const QString &masked)
{
    const QDateTime at = now();
    const auto last = code.lastSent.constFind(rung);
    if (last != code.lastSent.cend() && last->addSecs(resendCooldownS) > at) {
        // The test above leaves at least 1 ms to go, so the wait is never 0; with 1200 ms left it
        // is 2.
        const qint64 wait = secondsUntil(at, last->addSecs(resendCooldownS));
        return fakeRefusal(429, u"resend_cooldown"_s, u"Wait before asking for another code."_s,
                           {{u"resend_after_s"_s, wait}});
    }
    // Replaces the code sent before, even one sent over another rung. A refusal above returns
    // before this line, so the earlier code stays valid.
    code.code = sixDigits();
    code.rung = rung;
    code.masked = masked;
    code.lastSent.insert(rung, at);
    if (m_codeSink)
        m_codeSink({challengeId, rung, masked, code.code});
    return std::nullopt;
}

// Returns nullopt if the typed code is right, or the refusal to pass on. With two tries left, a
// wrong code gives 400 with attempts_left 1, and the next one gives 429 and clears the code.
std::optional<FakeSecurityReply> FakeSecurityBackend::Impl::checkCode(FakeOneTimeCode &code, const QString &typed,
                                                                      const QString &what)
{
    // Must come before the test for an empty code: running out of tries also clears the code, and
    // the answer should stay 429 rather than turn into 409.
    if (code.attemptsLeft <= 0)
        return fakeRefusal(429, u"too_many_attempts"_s, u"Too many wrong codes."_s);
    if (code.code.isEmpty())
        return fakeRefusal(409, u"rung_unavailable"_s, u"No code was sent."_s);
    if (sameCode(code.code, typed.trimmed())) {
        // A code works once; without this the same one would pass again.
        code.code.clear();
        return std::nullopt;
    }
    --code.attemptsLeft;
    if (code.attemptsLeft <= 0) {
        code.code.clear();
        event(what + u": too many wrong codes"_s);
        return fakeRefusal(429, u"too_many_attempts"_s, u"Too many wrong codes."_s);
    }
    event(what + u": wrong code, %1 tries left"_s.arg(code.attemptsLeft));
    return fakeRefusal(400, u"code_invalid"_s, u"That code isn't right."_s, {{u"attempts_left"_s, code.attemptsLeft}});
}

FakeSecurityReply FakeSecurityBackend::Impl::overview(const FakeRequest &r)
{
    return {200, m_user.overviewJson(r.deviceId)};
}

FakeSecurityReply FakeSecurityBackend::Impl::phoneVerifySend(const FakeRequest &)
{
    if (!m_user.phone)
        return fakeRefusal(409, u"phone_invalid"_s, u"There is no mobile number on this account."_s);
    if (std::optional<FakeSecurityReply> refusal = sendCode(m_phoneCode, {}, u"sms"_s, m_user.phone->masked))
        return *refusal;
    // The resend wait limits the guessing; each new code gets its own tries.
    m_phoneCode.expiresAt = now().addSecs(phoneCodeLifetimeS);
    // Reached only after a code went out, so asking again during the wait does not bring back used
    // tries.
    m_phoneCode.attemptsLeft = codeAttempts;
    return {200, QJsonObject{{u"sent"_s, true}, {u"masked"_s, m_user.phone->masked}, {u"resend_after_s"_s, resendCooldownS}}};
}

FakeSecurityReply FakeSecurityBackend::Impl::phoneVerify(const FakeRequest &r)
{
    if (!m_user.phone)
        return fakeRefusal(409, u"phone_invalid"_s, u"There is no mobile number on this account."_s);
    const bool lapsed = m_phoneCode.code.isEmpty() || !m_phoneCode.expiresAt || *m_phoneCode.expiresAt <= now();
    // With no tries left the code is empty too and would count as lapsed; skipping this branch
    // lets checkCode() answer 429 instead of 410. A code that was already used does end here with
    // 410, since its tries are not used up.
    if (m_phoneCode.attemptsLeft > 0 && lapsed) {
        m_phoneCode.code.clear();
        return fakeRefusal(410, u"challenge_expired"_s, u"Ask for a new code."_s);
    }
    const QString typed = r.body.value(u"code"_s).toString();
    if (std::optional<FakeSecurityReply> refusal = checkCode(m_phoneCode, typed, u"mobile number check"_s))
        return *refusal;
    m_user.phone->verified = true;
    event(u"mobile number %1 verified"_s.arg(m_user.phone->masked));
    return {200, QJsonObject{{u"phone"_s, m_user.phone->toJson()}}};
}

FakeSecurityReply FakeSecurityBackend::Impl::passkeyLogin(const FakeRequest &r)
{
    const QJsonValue enabled = r.body.value(u"enabled"_s);
    // A missing value or the string "true" is refused, not read as false.
    if (!enabled.isBool())
        return fakeRefusal(400, u"invalid_request"_s, u"\"enabled\" must be true or false."_s);
    // Turning it off works without a passkey. deletePasskey() keeps to the same rule by turning it
    // off with the last one.
    if (enabled.toBool() && m_user.passkeys.isEmpty())
        return fakeRefusal(409, u"no_passkey"_s, u"Add a passkey first."_s);
    m_user.passkeyLoginEnabled = enabled.toBool();
    return fakeNoContent();
}

FakeSecurityReply FakeSecurityBackend::Impl::passkeyOptions(const FakeRequest &r)
{
    // The first passkey needs no step-up; every further one does.
    if (!m_user.passkeys.isEmpty() && !stepUpHolds(r.stepUp, true, u"passkey registration"_s))
        return fakeRefusal(403, u"stepup_required"_s, u"Verify it is you first."_s);
    const QString id = fakeSecureId(u"reg_"_s);
    // addPasskey() looks the registration up by this id. Each call adds an entry of its own, so
    // several can be open at once.
    m_registrations[id] = now().addSecs(challengeLifetimeS);
    // Lists the passkeys the user has, so that an authenticator holding one of them does not
    // register again.
    QJsonArray exclude;
    for (const FakePasskey &passkey : std::as_const(m_user.passkeys))
        exclude.append(QJsonObject{{u"type"_s, u"public-key"_s}, {u"id"_s, passkey.id}});
    const QJsonObject options{
        {u"challenge"_s, fakeSecureId({})},
        {u"rp"_s, QJsonObject{{u"id"_s, u"localhost"_s}, {u"name"_s, u"Fernlo"_s}}},
        {u"user"_s, QJsonObject{{u"id"_s, m_user.userId}, {u"name"_s, m_user.emailMasked}, {u"displayName"_s, m_user.emailMasked}}},
        {u"pubKeyCredParams"_s, QJsonArray{QJsonObject{{u"type"_s, u"public-key"_s}, {u"alg"_s, -7}},
                                           QJsonObject{{u"type"_s, u"public-key"_s}, {u"alg"_s, -257}}}},
        {u"excludeCredentials"_s, exclude},
        {u"authenticatorSelection"_s, QJsonObject{{u"residentKey"_s, u"required"_s}, {u"userVerification"_s, u"required"_s}}},
        {u"timeout"_s, 60000},
        {u"attestation"_s, u"none"_s},
    };
    return {200, QJsonObject{{u"challenge_id"_s, id}, {u"options"_s, options}}};
}

FakeSecurityReply FakeSecurityBackend::Impl::addPasskey(const FakeRequest &r)
{
    const QString registration = r.body.value(u"challenge_id"_s).toString();
    const auto found = m_registrations.find(registration);
    if (found == m_registrations.end())
        return fakeRefusal(409, u"challenge_consumed"_s, u"Unknown or used registration."_s);
    if (found->second <= now()) {
        // Dropped once found expired, so a second try with the same id gets 409 instead of 410.
        m_registrations.erase(found);
        return fakeRefusal(410, u"challenge_expired"_s, u"The registration expired."_s);
    }
    const QJsonObject credential = r.body.value(u"credential"_s).toObject();
    const QString credentialId = credential.value(u"id"_s).toString();
    if (credentialId.isEmpty())
        return fakeRefusal(400, u"passkey_invalid"_s, u"The credential has no id."_s);
    const QString name = r.body.value(u"name"_s).toString().trimmed();
    if (name.isEmpty())
        return fakeRefusal(400, u"name_required"_s, u"Give this passkey a name."_s);
    // Used up only after the id and the name have passed, so a client refused for an empty name
    // can send the same registration again. From here on it cannot add a second passkey.
    m_registrations.erase(found);
    const FakePasskey passkey{credentialId, name, now(), std::nullopt, false};
    m_user.passkeys.append(passkey);
    event(u"passkey \"%1\" added"_s.arg(name));
    return {201, QJsonObject{{u"passkey"_s, passkey.toJson()}}};
}

FakeSecurityReply FakeSecurityBackend::Impl::renamePasskey(const FakeRequest &r)
{
    const QString name = r.body.value(u"name"_s).toString().trimmed();
    for (FakePasskey &passkey : m_user.passkeys) {
        if (passkey.id != r.args[0])
            continue;
        // Tested inside the match, so an unknown id gives 404 even if the name is empty too.
        if (name.isEmpty())
            return fakeRefusal(400, u"name_required"_s, u"Give this passkey a name."_s);
        passkey.name = name;
        return {200, QJsonObject{{u"passkey"_s, passkey.toJson()}}};
    }
    return fakeRefusal(404, u"passkey_not_found"_s, u"No such passkey."_s);
}

FakeSecurityReply FakeSecurityBackend::Impl::deletePasskey(const FakeRequest &r)
{
    // This first call passes false and no text; the one with true and the event text waits until
    // the passkey is found, so a request for an unknown id ends in 404 before it.
    if (!stepUpHolds(r.stepUp, false, {}))
        return fakeRefusal(403, u"stepup_required"_s, u"Verify it is you first."_s);
    const auto found = std::find_if(m_user.passkeys.begin(), m_user.passkeys.end(),
                                    [&](const FakePasskey &passkey) { return passkey.id == r.args[0]; });
    if (found == m_user.passkeys.end())
        return fakeRefusal(404, u"passkey_not_found"_s, u"No such passkey."_s);
    stepUpHolds(r.stepUp, true, u"removal of passkey \"%1\""_s.arg(found->name));
    m_user.passkeys.erase(found);
    // Passkey login needs at least one passkey, as passkeyLogin() demands when turning it on.
    if (m_user.passkeys.isEmpty())
        m_user.passkeyLoginEnabled = false;
    return fakeNoContent();
}

FakeSecurityReply FakeSecurityBackend::Impl::allowApprover(const FakeRequest &r)
{
    for (const FakeApprover &device : std::as_const(m_user.approvers)) {
        // Allowing a device that is already allowed succeeds and changes nothing, so the request
        // can be repeated.
        if (device.deviceId == r.args[0])
            return fakeNoContent();
    }
    for (qsizetype i = 0; i < m_user.removedApprovers.size(); ++i) {
        // A copy, because removeAt() below takes the entry out of the list while its fields are
        // still needed.
        const FakeRemovedApprover removed = m_user.removedApprovers[i];
        if (removed.deviceId != r.args[0])
            continue;
        m_user.removedApprovers.removeAt(i);
        m_user.approvers.append({removed.deviceId, removed.label, removed.platform, now(), u"security"_s, false});
        event(u"approval device \"%1\" allowed again"_s.arg(removed.label));
        return fakeNoContent();
    }
    return fakeRefusal(404, u"device_not_found"_s, u"No such device."_s);
}

FakeSecurityReply FakeSecurityBackend::Impl::removeApprover(const FakeRequest &r)
{
    for (qsizetype i = 0; i < m_user.approvers.size(); ++i) {
        const FakeApprover device = m_user.approvers[i];
        if (device.deviceId != r.args[0])
            continue;
        m_user.approvers.removeAt(i);
        // Kept rather than forgotten: allowApprover() restores the device from this list, and
        // claimCaller() checks it. A second removal finds no approver and gives 404.
        m_user.removedApprovers.append({device.deviceId, device.label, device.platform, now()});
        event(u"approval device \"%1\" removed"_s.arg(device.label));
        return fakeNoContent();
    }
    return fakeRefusal(404, u"device_not_found"_s, u"No such device."_s);
}

FakeSecurityBackend::FakeSecurityBackend(FakeSecurityUser user, Clock &clock)
    : d(std::make_unique<Impl>(std::move(user), clock))
{
}

FakeSecurityBackend::~FakeSecurityBackend() = default;

bool FakeSecurityBackend::serves(const QString &rawPath)
{
    const QString path = rawPath.section(u'?', 0, 0);
    for (const QString &prefix : {u"/me/security"_s, u"/stepup"_s}) {
        // The slash keeps out paths that merely begin alike: /me/security/passkeys is served,
        // /me/securityx is not. A true result does not promise a route, as plain /stepup still
        // gets 404 from dispatch().
        if (path == prefix || path.startsWith(prefix + u'/'))
            return true;
    }
    return false;
}

FakeSecurityReply FakeSecurityBackend::handle(const QByteArray &method, const QString &rawPath, const Headers &headers,
                                              const QJsonObject &body)
{
    FakeRequest request;
    request.body = body;
    request.deviceId = QString::fromUtf8(headers.value("x-device-id")).trimmed();
    request.stepUp = QString::fromUtf8(headers.value("x-step-up")).trimmed();
    // Before dispatch, so that the handler already sees the caller's id on its approver.
    d->claimCaller(request.deviceId);
    // The table has its methods in capitals and the comparison is exact, so "get" has to become
    // "GET" first.
    return d->dispatch(method.toUpper(), decodedSegments(rawPath), std::move(request));
}

void FakeSecurityBackend::setCodeSink(CodeSink sink)
{
    d->m_codeSink = std::move(sink);
}

void FakeSecurityBackend::setEventSink(EventSink sink)
{
    d->m_eventSink = std::move(sink);
}

const FakeSecurityUser &FakeSecurityBackend::user() const
{
    return d->m_user;
}

// Gives the live user, not a copy: what a test changes here shows in the next request.
FakeSecurityUser &FakeSecurityBackend::user()
{
    return d->m_user;
}

} // namespace korvo::testing

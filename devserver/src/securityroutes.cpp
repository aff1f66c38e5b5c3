/*
 * Puts one fake security backend per user behind the HTTP server. Requests from a signed-in user
 * are translated into the fake's own call and its reply is translated back, while the dev routes,
 * guarded by a token, create a command challenge or answer one in the user's place. Both sides
 * work on the same backends, so a challenge made through a dev route is visible to the user's
 * requests. Backends are created on first use and kept in a state object that the handlers share.
 */
#include "securityroutes.h"

#include "demopeople.h"
#include "identityserver.h"
#include "signinroutes.h"

#include "security/fakesecuritybackend.h"

#include <QHttpServerRequest>
#include <QHttpServerRouterRule>
#include <QJsonArray>
#include <QJsonDocument>

#include <map>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using testing::FakeSecurityBackend;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

// The handlers share this through a shared_ptr, so it lives as long as one of them does. It is
// filled by position in the SecurityRoutes constructor, so the order of the fields has to match
// there.
struct SecurityRoutes::State {
    IdentityServer &identity;
    DemoAccount demo;
    QByteArray devToken;
    LinePrinter print;
    Clock &clock;
    // The backends sit behind pointers and are not removed here, so references from backendOf stay
    // valid while other users are added.
    std::map<QString, std::unique_ptr<FakeSecurityBackend>> users;  // by lower-cased e-mail

    FakeSecurityBackend &backendOf(const QString &email);
    FakeSecurityBackend *holderOf(const QString &challengeId);
};

namespace {

// Takes every request under /me/security and /stepup, whatever its method,
// so the fake sees the path with its segments still percent-encoded.
class SecurityPathRule final : public QHttpServerRouterRule {
public:
    // The "/" merely satisfies the base class; matches() below decides which requests are taken.
    explicit SecurityPathRule(RouterHandler handler)
        : QHttpServerRouterRule(u"/"_s, std::move(handler))
    {
    }

protected:
    // The match object is left unfilled, which works because the handler takes the request alone
    // and no path arguments.
    bool matches(const QHttpServerRequest &request, QRegularExpressionMatch *) const override
    {
        return FakeSecurityBackend::serves(request.url().path(QUrl::FullyEncoded));
    }
};

QByteArray methodName(Method method)
{
    switch (method) {
    case Method::Get: return "GET";
    case Method::Put: return "PUT";
    case Method::Delete: return "DELETE";
    case Method::Post: return "POST";
    case Method::Patch: return "PATCH";
    default: return "OTHER";
    }
}

// Compares names without regard to case and returns the first match. A missing header gives an
// empty value, the same as one sent empty.
QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QHttpServerResponse json(const QJsonObject &body, Status status = Status::Ok)
{
    return QHttpServerResponse(body, status);
}

// Loopback callers with the dev folder's token; compared without an early exit.
bool devCaller(const SecurityRoutes::State &state, const QHttpServerRequest &request)
{
    const QByteArray given = header(request, "X-Dev-Token");
    // Without the empty-token test, a caller who sends no header would match an unset token. Equal
    // sizes also keep the index below within both arrays.
    if (!request.remoteAddress().isLoopback() || state.devToken.isEmpty() || given.size() != state.devToken.size())
        return false;
    // Collects the differing bits of all bytes, so the result is 0 exactly when the two tokens are
    // the same.
    char diff = 0;
    for (qsizetype i = 0; i < given.size(); ++i)
        diff |= given[i] ^ state.devToken[i];
    return diff == 0;
}

// What the approval screen shows of the demo command.
testing::FakeCommandRequest demoCommand()
{
    testing::FakeCommandRequest command;
    command.site = QLatin1String(northBasin);
    command.label = u"Start transfer pump P2"_s;
    command.description = u"Starts raw-water transfer pump P2 in automatic mode."_s;
    command.steps = {
        QJsonObject{{u"label"_s, u"Open inlet valve"_s}, {u"device_name"_s, u"Inlet"_s}, {u"kind"_s, u"valve"_s},
                    {u"n"_s, 12}, {u"mode"_s, u"open"_s}},
        QJsonObject{{u"label"_s, u"Start pump"_s}, {u"device_name"_s, u"Transfer"_s}, {u"kind"_s, u"pump"_s},
                    {u"n"_s, 2}, {u"mode"_s, u"auto"_s}},
    };
    command.runId = testing::fakeSecureId(u"run_"_s);
    command.deviceId = u"dev_pixel8"_s;
    command.deviceLabel = u"Pixel 8"_s;
    command.platform = u"android"_s;
    command.ipMasked = u"10.20.•.•"_s;
    return command;
}

} // namespace

FakeSecurityBackend &SecurityRoutes::State::backendOf(const QString &email)
{
    const QString key = email.trimmed().toLower();
    // A new key gets a null pointer here, which is how the next test recognises a first use.
    auto &slot = users[key];
    if (!slot) {
        slot = std::make_unique<FakeSecurityBackend>(
            testing::FakeSecurityUser::demo(QLatin1String(northBasin), testing::maskEmail(key), clock.nowUtc()), clock);
        // The sink has its own copy of the printer and does not refer to the state. A code without
        // a challenge id is printed as one for a mobile number, any other as a step-up code.
        slot->setCodeSink([printer = print](const testing::FakeSentCode &sent) {
            if (sent.challengeId.isEmpty())
                printer(u"mobile number code for %1: %2"_s.arg(sent.masked, sent.code));
            else
                printer(u"step-up code for %1 %2: %3"_s.arg(sent.rung, sent.masked, sent.code));
        });
        slot->setEventSink([printer = print, key](const QString &line) { printer(line + u" ("_s + key + u')'); });
    }
    return *slot;
}

// Searches across users because the dev routes are given a challenge id without an e-mail. It
// creates no backend, and null means that no existing one knows the id.
FakeSecurityBackend *SecurityRoutes::State::holderOf(const QString &challengeId)
{
    for (auto &[email, backend] : users) {
        if (backend->challengeStatus(challengeId))
            return backend.get();
    }
    return nullptr;
}

SecurityRoutes::SecurityRoutes(QHttpServer &server, IdentityServer &identity, DemoAccount demo, QByteArray devToken,
                               LinePrinter print, Clock &clock)
    : m_state(std::make_shared<State>(State{identity, std::move(demo), std::move(devToken), std::move(print), clock, {}}))
{
    const std::shared_ptr<State> state = m_state;

    server.route<SecurityPathRule>([state](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = state->identity.callerOf(request);
        // A token without an e-mail is treated like no sign-in; otherwise such callers would all
        // share the backend of the empty key.
        const QString email = claims ? claims->value(u"email"_s).toString() : QString();
        if (email.isEmpty())
            return json({{u"detail"_s, u"not_authenticated"_s}}, Status::Unauthorized);
        FakeSecurityBackend::Headers headers;
        // Names are lower-cased because HTTP header names ignore case; the fake gets them in one
        // spelling.
        for (const auto &[name, value] : request.headers())
            headers.insert(name.toLower(), value);
        const testing::FakeSecurityReply reply =
            state->backendOf(email).handle(methodName(request.method()), request.url().path(QUrl::FullyEncoded),
                                           headers, QJsonDocument::fromJson(request.body()).object());
        const auto status = static_cast<Status>(reply.status);
        // A reply without a body is sent as a bare status, not as an empty JSON object.
        return reply.body ? json(*reply.body, status) : QHttpServerResponse(status);
    });

    server.route(u"/dev/stepup/command-request"_s, Method::Post, [state](const QHttpServerRequest &request) {
        if (!devCaller(*state, request))
            return json({{u"detail"_s, u"dev_token_required"_s}}, Status::Forbidden);
        // A missing or non-text e-mail, or a body that is not a JSON object, falls back to the
        // demo account.
        const QString email =
            QJsonDocument::fromJson(request.body()).object().value(u"email"_s).toString(state->demo.email);
        const QString id = state->backendOf(email).createCommandChallenge(demoCommand());
        const QString location = u"/approve/"_s + id;
        state->print(u"command step-up for %1: start the app with KORVO_DEV_OPEN=%2 to answer it"_s.arg(email, location));
        return json({{u"challenge_id"_s, id}, {u"location"_s, location}}, Status::Created);
    });

    // Builds the handler for both dev answers, which differ in the approve flag alone. An unknown
    // id gives 404, and a challenge that can no longer be answered gives 409 with its present
    // status.
    const auto answer = [state](bool approve) {
        return [state, approve](const QString &id, const QHttpServerRequest &request) {
            if (!devCaller(*state, request))
                return json({{u"detail"_s, u"dev_token_required"_s}}, Status::Forbidden);
            FakeSecurityBackend *holder = state->holderOf(id);
            if (!holder)
                return json({{u"detail"_s, u"no such challenge"_s}}, Status::NotFound);
            if (!(approve ? holder->approvePending(id) : holder->denyPending(id)))
                return json({{u"detail"_s, u"not pending"_s}, {u"status"_s, holder->challengeStatus(id).value_or(QString())}},
                            Status::Conflict);
            // The status is read again after the change, so the reply shows what the backend now
            // holds.
            return json({{u"status"_s, holder->challengeStatus(id).value_or(QString())}});
        };
    };
    server.route(u"/dev/stepup/<arg>/approve"_s, Method::Post, answer(true));
    server.route(u"/dev/stepup/<arg>/deny"_s, Method::Post, answer(false));
}

SecurityRoutes::~SecurityRoutes() = default;

// Gives C++ callers the same backend that the routes use for this address, creating it if needed.
FakeSecurityBackend &SecurityRoutes::backendOf(const QString &email)
{
    return m_state->backendOf(email);
}

} // namespace korvo::dev

/*
 * Serves a demo site's commands, their runs and the challenge that starts a run. Handlers get the
 * caller's claims or a refusal from callerOf, read commands and runs from one shared DemoCommands,
 * and ask a user's security settings how a challenge stands. Posting a challenge opens it in the
 * caller's settings and files a pending run under its id. Later reads and advance() look that
 * status up again, which is how a run learns it was approved; advance() has to be called from
 * outside, as nothing here runs on a timer.
 */
#include "commandroutes.h"

#include "demosite.h"
#include "identityserver.h"
#include "securityroutes.h"
#include "signinroutes.h"

#include "security/fakesecuritybackend.h"

#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QJsonDocument>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

// The code is the part a client can branch on; some refusals below leave the text empty.
QHttpServerResponse refuse(const QString &code, const QString &detail, Status status)
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, QJsonObject{{u"code"_s, code}, {u"detail"_s, detail}}}},
                               status);
}

// The numbers serve only for comparison: a manager (1) meets a min_role of manager (1) but not
// client_admin (2). An unknown or empty role ranks 0.
int roleRank(const QString &wire)
{
    if (wire == u"client_admin"_s)
        return 2;
    if (wire == u"manager"_s)
        return 1;
    return 0;
}

// The caller's claims when they may use the site's commands; else the refusal.
struct Caller {
    // Empty when refusal is set, so handlers must look at refusal first.
    QJsonObject claims;
    std::optional<QHttpServerResponse> refusal;
};

Caller callerOf(const IdentityServer &identity, const QString &slug, const QHttpServerRequest &request)
{
    const std::optional<QJsonObject> claims = identity.callerOf(request);
    if (!claims)
        return {{}, refuse(u"not_authenticated"_s, u"Sign in first."_s, Status::Unauthorized)};
    if (!isDemoSite(slug))
        return {{}, refuse(u"site_not_found"_s, u"No such site."_s, Status::NotFound)};
    const bool staff = claims->value(u"fl_super_admin"_s) == QJsonValue(true);
    // Holding a role of whatever rank is enough to list commands and runs. The rank is compared
    // only when a challenge is asked for.
    if (!staff && !claims->value(u"fl_roles"_s).toObject().contains(slug))
        return {{}, refuse(u"forbidden"_s, u"You have no role at this site."_s, Status::Forbidden)};
    return {*claims, std::nullopt};
}

bool factorsReady(const testing::FakeSecurityUser &user)
{
    // Both factors are needed: at least one passkey, and a phone that is present and verified. The
    // presence test must come before the phone is read.
    return !user.passkeys.isEmpty() && user.phone && user.phone->verified;
}

QByteArray commandRequestHeader(const QHttpServerRequest &request, const QByteArray &name)
{
    // HTTP header names ignore case, so they are compared that way. The first match wins, and a
    // missing header gives an empty array.
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

CommandRoutes::CommandRoutes(QHttpServer &server, IdentityServer &identity, SecurityRoutes &security, Clock &clock)
    : m_security(security)
    , m_commands(std::make_shared<DemoCommands>(clock))
{
    // The handlers hold their own share of the commands, so these live as long as the routes do.
    // Identity and security are captured by reference and must outlive the routes.
    const std::shared_ptr<DemoCommands> commands = m_commands;
    // Whether a run's challenge has been verified, asked of the user's settings.
    const auto verifiedFor = [&security](const QString &email) {
        // The e-mail is captured by copy, because this inner function is used after the outer one
        // has returned.
        return [&security, email](const QString &challengeId) {
            if (challengeId.isEmpty())
                return false;
            const std::optional<QString> status = security.backendOf(email).challengeStatus(challengeId);
            // Consumed counts as well, so a run whose challenge has moved on from verified still
            // reads as approved. An unknown challenge has no status and equals neither.
            return status == u"verified"_s || status == u"consumed"_s;
        };
    };

    server.route(u"/clients/<arg>/commands"_s, Method::Get,
                 [&identity, &security, commands](const QString &slug, const QHttpServerRequest &request) {
                     Caller caller = callerOf(identity, slug, request);
                     if (caller.refusal)
                         return std::move(*caller.refusal);
                     const QString email = caller.claims.value(u"email"_s).toString();
                     // Readiness belongs to the signed-in user, not the site: the same commands
                     // can come with true for one user and false for another.
                     const bool ready = factorsReady(security.backendOf(email).user());
                     return QHttpServerResponse(QJsonObject{
                         {u"commands"_s, commands->commands(slug)},
                         {u"factors"_s, QJsonObject{{u"ready"_s, ready}}},
                     });
                 });

    server.route(u"/clients/<arg>/commands/runs"_s, Method::Get,
                 [&identity, commands, verifiedFor](const QString &slug, const QHttpServerRequest &request) {
                     Caller caller = callerOf(identity, slug, request);
                     if (caller.refusal)
                         return std::move(*caller.refusal);
                     const QString email = caller.claims.value(u"email"_s).toString();
                     return QHttpServerResponse(QJsonObject{{u"runs"_s, commands->runs(slug, verifiedFor(email))}});
                 });

    server.route(u"/clients/<arg>/commands/runs/<arg>"_s, Method::Get,
                 [&identity, commands, verifiedFor](const QString &slug, const QString &runId,
                                                    const QHttpServerRequest &request) {
                     Caller caller = callerOf(identity, slug, request);
                     if (caller.refusal)
                         return std::move(*caller.refusal);
                     const QString email = caller.claims.value(u"email"_s).toString();
                     const std::optional<QJsonObject> run = commands->run(slug, runId, verifiedFor(email));
                     if (!run)
                         return refuse(u"run_not_found"_s, u"No such run."_s, Status::NotFound);
                     return QHttpServerResponse(QJsonObject{{u"run"_s, *run}});
                 });

    server.route(u"/clients/<arg>/commands/<arg>/history"_s, Method::Get,
                 [&identity, commands, verifiedFor](const QString &slug, const QString &commandId,
                                                    const QHttpServerRequest &request) {
                     Caller caller = callerOf(identity, slug, request);
                     if (caller.refusal)
                         return std::move(*caller.refusal);
                     // Checked first so that an unknown command answers 404 instead of an empty
                     // history.
                     if (!commands->command(slug, commandId))
                         return refuse(u"command_not_available"_s, u"No such command."_s, Status::NotFound);
                     const QString email = caller.claims.value(u"email"_s).toString();
                     return QHttpServerResponse(
                         QJsonObject{{u"runs"_s, commands->runs(slug, verifiedFor(email), commandId)}});
                 });

    server.route(
        u"/clients/<arg>/commands/<arg>/challenge"_s, Method::Post,
        [&identity, &security, commands](const QString &slug, const QString &commandId,
                                         const QHttpServerRequest &request) {
            Caller caller = callerOf(identity, slug, request);
            if (caller.refusal)
                return std::move(*caller.refusal);
            const std::optional<QJsonObject> command = commands->command(slug, commandId);
            if (!command)
                return refuse(u"command_not_available"_s, u"No such command."_s, Status::NotFound);
            const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
            // Ties the confirmation to the text the server holds now: if the text has changed
            // since the user saw it, the digests differ and the answer is 409. toHex gives
            // lower-case digits and the comparison is exact, so the client must send lower case
            // too.
            const QString digest = QString::fromLatin1(
                QCryptographicHash::hash(command->value(u"confirmation_text"_s).toString().toUtf8(),
                                         QCryptographicHash::Sha256)
                    .toHex());
            if (body.value(u"confirmation_text_sha256"_s).toString() != digest)
                return refuse(u"command_changed"_s, u"The command changed since it was confirmed."_s, Status::Conflict);
            // A missing field reads as empty text, which is no valid time, so it is refused like a
            // malformed one.
            if (!QDateTime::fromString(body.value(u"confirmed_at"_s).toString(), Qt::ISODateWithMs).isValid())
                return refuse(u"confirmation_required"_s, u"Say when the command was confirmed."_s, Status::BadRequest);
            const bool staff = caller.claims.value(u"fl_super_admin"_s) == QJsonValue(true);
            const QString role = caller.claims.value(u"fl_roles"_s).toObject().value(slug).toString();
            // Staff skip the rank. For others, a manager (1) asking for a client_admin command (2)
            // is refused.
            if (!staff && roleRank(role) < roleRank(command->value(u"min_role"_s).toString()))
                return refuse(u"role_insufficient"_s, QString(), Status::Forbidden);
            // Only an explicit false refuses; a command without this field goes on.
            if (command->value(u"armed_ready"_s) == QJsonValue(false))
                return refuse(u"command_incomplete"_s, QString(), Status::Conflict);
            const QString email = caller.claims.value(u"email"_s).toString();
            testing::FakeSecurityBackend &settings = security.backendOf(email);
            // The last of the refusals, still ahead of the first change, so a refused request
            // leaves neither a challenge nor a run behind.
            if (!factorsReady(settings.user()))
                return refuse(u"factors_not_ready"_s, QString(), Status::Conflict);

            testing::FakeCommandRequest asked;
            asked.site = slug;
            asked.label = command->value(u"label"_s).toString();
            asked.description = command->value(u"description"_s).toString();
            asked.steps = command->value(u"steps"_s).toArray();
            // Made here, before the challenge is opened, because the challenge and the pending run
            // must carry the same run id.
            asked.runId = testing::fakeSecureId(u"run_"_s);
            asked.deviceId = QString::fromUtf8(commandRequestHeader(request, "X-Device-Id"));
            asked.platform = u"linux"_s;
            asked.ipMasked = u"127.0.•.•"_s;
            const QJsonObject answer = settings.openCommandChallenge(asked);
            // The challenge id links the run to its approval, and the e-mail says whose settings
            // hold that challenge.
            commands->addPendingRun(slug, asked.runId, *command, answer.value(u"challenge_id"_s).toString(), email,
                                    caller.claims.value(u"name"_s).toString());
            return QHttpServerResponse(answer, Status::Created);
        });
}

CommandRoutes::~CommandRoutes() = default;

void CommandRoutes::advance()
{
    // A local reference, so the function below captures the routes' security object and not this
    // object.
    SecurityRoutes &security = m_security;
    m_commands->advanceAll([&security](const QString &email, const QString &challengeId) {
        // One pass covers runs of different users, so the e-mail comes in with each question,
        // unlike in verifiedFor, where it is fixed beforehand. Without an e-mail there are no
        // settings to ask, and the run counts as not approved.
        if (challengeId.isEmpty() || email.isEmpty())
            return false;
        const std::optional<QString> status = security.backendOf(email).challengeStatus(challengeId);
        return status == u"verified"_s || status == u"consumed"_s;
    });
}

} // namespace korvo::dev

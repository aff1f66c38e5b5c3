/*
 * Connects the HTTP paths under "/clients/<site>/oncall" to the in-memory DemoOnCall, which does
 * the actual work. Each request first passes onCallGate, which checks sign-in, site and role. The
 * two reads then answer straight from the state, while the changes go through one shared lambda
 * that runs the operation, logs the outcome and turns it into a response. All handlers share a
 * single DemoOnCall, so a change shows in the next read.
 */
#include "oncallroutes.h"

#include "identityserver.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QUrlQuery>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

// What a request asks of the caller: any role at the site is enough for read, manage needs manager
// or client_admin, and editChain needs client_admin. A super admin passes all three.
enum class OnCallNeed { read, manage, editChain };

// Sign-in and role refusals in the backend's common error shape (no
// "message"), so that the app maps them by status.
QHttpServerResponse onCallRefusal(const QString &code, const QString &detail, Status status)
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, QJsonObject{{u"code"_s, code}, {u"detail"_s, detail}}}},
                               status);
}

// The refusal when the caller may not do `need` at the site; none otherwise.
std::optional<QHttpServerResponse> onCallGate(const IdentityServer &identity, const DemoOnCall &state,
                                              const QString &slug, const QHttpServerRequest &request, OnCallNeed need)
{
    // The order decides the answer: 401 without a sign-in, then 404 for an unknown site, then 403
    // for a missing or too low role. Even a super admin gets 404 for an unknown site.
    const std::optional<QJsonObject> claims = identity.callerOf(request);
    if (!claims)
        return onCallRefusal(u"not_authenticated"_s, u"Sign in first."_s, Status::Unauthorized);
    if (!state.hasSite(slug))
        return onCallRefusal(u"site_not_found"_s, u"No such site."_s, Status::NotFound);
    // Comes before the role lookup, since a super admin need not have an entry in fl_roles.
    if (claims->value(u"fl_super_admin"_s) == QJsonValue(true))
        return std::nullopt;
    const QJsonValue role = claims->value(u"fl_roles"_s).toObject().value(slug);
    // A site missing from fl_roles, or no fl_roles at all, gives undefined here. A role with
    // another name passes this test and may still read.
    if (role.isUndefined())
        return onCallRefusal(u"forbidden"_s, u"You have no role at this site."_s, Status::Forbidden);
    const QString wire = role.toString();
    const bool manager = wire == u"manager"_s || wire == u"client_admin"_s;
    // A "manager" passes manage but fails editChain, because the second test compares with
    // client_admin alone. With read neither test applies.
    if ((need == OnCallNeed::manage && !manager) || (need == OnCallNeed::editChain && wire != u"client_admin"_s))
        return onCallRefusal(u"forbidden"_s, u"Your role cannot change this."_s, Status::Forbidden);
    return std::nullopt;
}

QHttpServerResponse onCallAnswer(const OnCallAnswer &answer)
{
    // 204 must not carry a body, so it is answered without the JSON object. Other numbers are
    // passed on as they are.
    if (answer.status == 204)
        return QHttpServerResponse(Status::NoContent);
    return QHttpServerResponse(answer.body, static_cast<Status>(answer.status));
}

// A missing, malformed or non-object body becomes an empty object without an error, so the
// operation itself has to deal with absent fields.
QJsonObject onCallBody(const QHttpServerRequest &request)
{
    return QJsonDocument::fromJson(request.body()).object();
}

bool onCallConfirm(const QHttpServerRequest &request)
{
    // Only the exact text "true" confirms. A missing parameter, "1" or "TRUE" counts as not
    // confirmed.
    return request.query().queryItemValue(u"confirm"_s, QUrl::FullyDecoded) == u"true"_s;
}

// Gives the decoded value, or an empty text when the parameter is missing; the two cases look the
// same to the caller.
QString onCallQuery(const QHttpServerRequest &request, const QString &name)
{
    return request.query().queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

// The handlers keep a reference to `identity`, so it must outlive the server's routes. The on-call
// state is shared with them and lives on without this object.
OnCallRoutes::OnCallRoutes(QHttpServer &server, IdentityServer &identity, Clock &clock,
                           std::function<void(const QString &)> log)
    : m_state(std::make_shared<DemoOnCall>(clock))
{
    const std::shared_ptr<DemoOnCall> state = m_state;
    // Runs one change after the gate, and logs what it answered.
    const auto change = [&identity, state, log](const QString &slug, const QHttpServerRequest &request,
                                                 OnCallNeed need, const QString &what,
                                                 const std::function<OnCallAnswer()> &run) {
        // A refused request neither runs the change nor writes a log line. The move is needed
        // because a QHttpServerResponse cannot be copied.
        if (std::optional<QHttpServerResponse> refusal = onCallGate(identity, *state, slug, request, need))
            return std::move(*refusal);
        // Called before the lambda returns, which is why the routes below can hand in operations
        // that capture their arguments by reference.
        const OnCallAnswer answer = run();
        if (log) {
            // Failures carry their code in detail.code. Without one the lookups end in an empty
            // text, and the log line stops after the status.
            const QString code = answer.body.value(u"detail"_s).toObject().value(u"code"_s).toString();
            log(u"on-call at %1: %2 → %3%4"_s.arg(slug, what).arg(answer.status).arg(code.isEmpty() ? QString()
                                                                                                : u" "_s + code));
        }
        return onCallAnswer(answer);
    };
    // Each <arg> stands for one path segment and is passed to the handler from left to right, with
    // the request last. The first one is always the site.
    const auto base = u"/clients/<arg>/oncall"_s;

    // Open to any role at the site. Like the board below, it calls the gate itself and is not
    // logged.
    server.route(base, Method::Get, [&identity, state](const QString &slug, const QHttpServerRequest &request) {
        if (std::optional<QHttpServerResponse> refusal = onCallGate(identity, *state, slug, request, OnCallNeed::read))
            return std::move(*refusal);
        return QHttpServerResponse(state->summary(slug));
    });
    // Changes nothing, but still asks for the manage level, so a caller with a lesser role gets
    // only the summary above.
    server.route(base + u"/board"_s, Method::Get,
                 [&identity, state](const QString &slug, const QHttpServerRequest &request) {
                     if (std::optional<QHttpServerResponse> refusal =
                             onCallGate(identity, *state, slug, request, OnCallNeed::manage))
                         return std::move(*refusal);
                     return QHttpServerResponse(state->board(slug));
                 });

    // Schedules and cover.
    server.route(base + u"/schedules"_s, Method::Post, [change, state](const QString &slug, const QHttpServerRequest &r) {
        return change(slug, r, OnCallNeed::manage, u"create schedule"_s,
                      [&] { return state->createSchedule(slug, onCallBody(r)); });
    });
    // Shares its path with no other verb; where a path below serves several, each verb has its own
    // registration.
    server.route(base + u"/schedules/<arg>"_s, Method::Delete,
                 [change, state](const QString &slug, const QString &id, const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::manage, u"delete schedule "_s + id,
                                   [&] { return state->deleteSchedule(slug, id); });
                 });
    // The user is named in the path and the hours come in the body.
    server.route(base + u"/schedules/<arg>/people/<arg>"_s, Method::Put,
                 [change, state](const QString &slug, const QString &id, const QString &user,
                                 const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::manage, u"hours of %1 on %2"_s.arg(user, id),
                                   [&] { return state->setSchedulePerson(slug, id, user, onCallBody(r)); });
                 });
    // The confirmation and the expected fingerprint travel in the query, and the body is not read.
    // Both are handed on as they came, so the state decides whether to go ahead.
    server.route(base + u"/schedules/<arg>/people/<arg>"_s, Method::Delete,
                 [change, state](const QString &slug, const QString &id, const QString &user,
                                 const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::manage, u"remove %1 from %2"_s.arg(user, id), [&] {
                         return state->removeSchedulePerson(slug, id, user, onCallConfirm(r),
                                                            onCallQuery(r, u"expectedFingerprint"_s));
                     });
                 });
    server.route(base + u"/cover"_s, Method::Post, [change, state](const QString &slug, const QHttpServerRequest &r) {
        return change(slug, r, OnCallNeed::manage, u"book cover"_s,
                      [&] { return state->createCover(slug, onCallBody(r)); });
    });
    // The path names only the cover, so its schedule comes as the query parameter scheduleId,
    // which is empty if left out.
    server.route(base + u"/cover/<arg>"_s, Method::Delete,
                 [change, state](const QString &slug, const QString &id, const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::manage, u"undo cover "_s + id, [&] {
                         return state->deleteCover(slug, id, onCallQuery(r, u"scheduleId"_s));
                     });
                 });

    // Rotations.
    server.route(base + u"/rotations"_s, Method::Post, [change, state](const QString &slug, const QHttpServerRequest &r) {
        return change(slug, r, OnCallNeed::manage, u"create rotation"_s,
                      [&] { return state->createRotation(slug, onCallBody(r)); });
    });
    // Changes the rotation's settings only. Its participants and the person on call now have their
    // own paths below.
    server.route(base + u"/rotations/<arg>"_s, Method::Patch,
                 [change, state](const QString &slug, const QString &id, const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::manage, u"settings of "_s + id,
                                   [&] { return state->updateRotation(slug, id, onCallBody(r)); });
                 });
    server.route(base + u"/rotations/<arg>"_s, Method::Delete,
                 [change, state](const QString &slug, const QString &id, const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::manage, u"delete rotation "_s + id,
                                   [&] { return state->deleteRotation(slug, id); });
                 });
    // Uses PUT on the participants as a whole; there is no route for a single participant.
    server.route(base + u"/rotations/<arg>/participants"_s, Method::Put,
                 [change, state](const QString &slug, const QString &id, const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::manage, u"order of "_s + id,
                                   [&] { return state->setRotationParticipants(slug, id, onCallBody(r)); });
                 });
    // Sets who is on call now, apart from the order of participants.
    server.route(base + u"/rotations/<arg>/active"_s, Method::Put,
                 [change, state](const QString &slug, const QString &id, const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::manage, u"on call now in "_s + id,
                                   [&] { return state->setRotationActive(slug, id, onCallBody(r)); });
                 });

    // The escalation chain.
    server.route(base + u"/chain/<arg>"_s, Method::Patch,
                 [change, state](const QString &slug, const QString &policy, const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::editChain, u"repeat of "_s + policy,
                                   [&] { return state->setRepeat(slug, policy, onCallBody(r)); });
                 });
    // Removes the whole policy. Unlike the removal of a step or a target, it passes on no
    // confirmation or fingerprint.
    server.route(base + u"/chain/<arg>"_s, Method::Delete,
                 [change, state](const QString &slug, const QString &policy, const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::editChain, u"delete policy "_s + policy,
                                   [&] { return state->deletePolicy(slug, policy); });
                 });
    server.route(base + u"/chain/<arg>/steps"_s, Method::Post,
                 [change, state](const QString &slug, const QString &policy, const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::editChain, u"add a step to "_s + policy,
                                   [&] { return state->addStep(slug, policy, onCallBody(r)); });
                 });
    // Changes only the step's delay. Position and targets are changed through the longer paths
    // below.
    server.route(base + u"/chain/<arg>/steps/<arg>"_s, Method::Patch,
                 [change, state](const QString &slug, const QString &policy, const QString &step,
                                 const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::editChain, u"delay of %1 in %2"_s.arg(step, policy),
                                   [&] { return state->setStepDelay(slug, policy, step, onCallBody(r)); });
                 });
    // Passes on the confirm flag and fingerprint from the query, as for removing a person from a
    // schedule.
    server.route(base + u"/chain/<arg>/steps/<arg>"_s, Method::Delete,
                 [change, state](const QString &slug, const QString &policy, const QString &step,
                                 const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::editChain, u"remove %1 from %2"_s.arg(step, policy), [&] {
                         return state->removeStep(slug, policy, step, onCallConfirm(r),
                                                  onCallQuery(r, u"expectedFingerprint"_s));
                     });
                 });
    // A separate path for moving, so that it does not mix with the delay change that PATCH makes
    // on the step itself.
    server.route(base + u"/chain/<arg>/steps/<arg>/move"_s, Method::Post,
                 [change, state](const QString &slug, const QString &policy, const QString &step,
                                 const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::editChain, u"move %1 in %2"_s.arg(step, policy),
                                   [&] { return state->moveStep(slug, policy, step, onCallBody(r)); });
                 });
    server.route(base + u"/chain/<arg>/steps/<arg>/targets"_s, Method::Post,
                 [change, state](const QString &slug, const QString &policy, const QString &step,
                                 const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::editChain, u"add a target to %1 in %2"_s.arg(step, policy),
                                   [&] { return state->addStepTarget(slug, policy, step, onCallBody(r)); });
                 });
    // A target is named by two segments, kind and then id, which makes five placeholders with
    // site, policy and step. The handler's parameters must keep that order: they are all QString,
    // so a swap would still compile.
    server.route(base + u"/chain/<arg>/steps/<arg>/targets/<arg>/<arg>"_s, Method::Delete,
                 [change, state](const QString &slug, const QString &policy, const QString &step, const QString &kind,
                                 const QString &target, const QHttpServerRequest &r) {
                     return change(slug, r, OnCallNeed::editChain,
                                   u"remove %1 %2 from %3 in %4"_s.arg(kind, target, step, policy), [&] {
                                       return state->removeStepTarget(slug, policy, step, kind, target,
                                                                      onCallConfirm(r),
                                                                      onCallQuery(r, u"expectedFingerprint"_s));
                                   });
                 });
}

} // namespace korvo::dev

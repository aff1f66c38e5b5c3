/*
 * Holds the view-as session on this device and ends it on request, expiry or sign-out. start() and
 * resume() wait for the backend and hand its answer to adopt(), which stores the session, arms the
 * expiry timer and resets what belongs to the person. stop(), expire() and the sign-out listener
 * meet in clear(), which drops the session and resets the same things. setAllowActions() goes
 * through update(), which replaces the value alone. Answers that arrive after a wait, and the
 * timer's callback, change the state only while their AliveGuard still reports alive.
 */
#include "domain/session/actingas.h"

#include "core/config/configproviders.h"
#include "core/errors/reporterror.h"
#include "core/errors/stacktrace.h"
#include "core/freshness/freshnessclock.h"
#include "core/kernel/clockprovider.h"
#include "domain/entities/flclaims.h"
#include "domain/session/sessionstate.h"
#include "domain/session/tolvanadminclient.h"

#include <QJsonArray>

#include <exception>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Missing or null reads as empty text; any other plain value as its text.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    // Seventeen significant digits tell any two doubles apart, so different numbers never read as
    // the same text; 42 still gives "42".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    // Lists and objects end up here too and read as empty.
    return {};
}

std::optional<QString> trimmedTextOf(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString displayNameOf(const std::optional<QString> &name, const QString &email)
{
    if (name && !name->trimmed().isEmpty())
        return name->trimmed();
    return email;
}

} // namespace

QDateTime parseActingInstant(const QJsonValue &value)
{
    // The epoch is long past, so a session whose expiry cannot be read counts as run out, not as
    // endless.
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    if (!value.isString())
        return epoch;
    const QDateTime parsed = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    return parsed.isValid() ? parsed.toUTC() : epoch;
}

QString ActingAs::displayName() const { return displayNameOf(name, email); }

std::chrono::milliseconds ActingAs::timeLeft(const QDateTime &now) const
{
    // msecsTo turns negative once the expiry has passed; it answers 0 for an invalid expiresAt,
    // which therefore also reads as nothing left.
    return std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(expiresAt)));
}

int ActingAs::minutesLeft(const QDateTime &now) const
{
    // Milliseconds are cut before the rounding up: 60,999 ms is 60 s, and (60 + 59) / 60 gives 1
    // minute, while 61,000 ms gives 2.
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(timeLeft(now)).count();
    return int((seconds + 59) / 60);
}

QString ActingAs::roleLabelAt(const std::optional<QString> &slug) const
{
    // Tested before the slug, so the label also appears when no site is chosen.
    if (claims && claims->superAdmin)
        return u"Super admin"_s;
    if (!slug || !claims)
        return u"No role here"_s;
    const std::optional<FlRole> role = claims->roleFor(*slug);
    return role ? label(*role) : u"No role here"_s;
}

bool ActingAs::operator==(const ActingAs &other) const
{
    // Each parsed answer makes its own claims object, so comparing pointers alone would call two
    // equal answers different. The pointer test covers the case where both are null.
    const bool sameClaims = claims == other.claims || (claims && other.claims && *claims == *other.claims);
    return username == other.username && email == other.email && name == other.name && enabled == other.enabled
           && sameClaims && clients == other.clients && allowActions == other.allowActions
           && expiresAt == other.expiresAt;
}

std::optional<ActingAs> ActingAs::fromState(const QJsonObject &state)
{
    if (state.value(u"active"_s) != QJsonValue(true))
        return std::nullopt;
    const QJsonValue targetValue = state.value(u"target"_s);
    if (!targetValue.isObject())
        return std::nullopt;
    const QJsonObject target = targetValue.toObject();

    ActingAs out;
    out.username = textOf(target.value(u"username"_s));
    out.email = textOf(target.value(u"email"_s));
    out.name = trimmedTextOf(target.value(u"name"_s));
    out.enabled = target.value(u"enabled"_s) != QJsonValue(false);
    const QJsonValue claims = target.value(u"claims"_s);
    // Claims that are not an object are parsed as an empty one, which gives no roles but keeps the
    // pointer set.
    out.claims = std::make_shared<const FlClaims>(parseFlClaims(claims.isObject() ? claims.toObject()
                                                                                  : QJsonObject()));
    const QJsonValue sites = target.value(u"sites"_s);
    // parseClients looks for a "clients" member, so the array is wrapped under that name.
    if (sites.isArray())
        out.clients = parseClients(QJsonObject{{u"clients"_s, sites}});
    out.allowActions = state.value(u"allow_actions"_s) == QJsonValue(true);
    out.expiresAt = parseActingInstant(state.value(u"expires_at"_s));
    return out;
}

QString RecentTarget::displayName() const { return displayNameOf(name, email); }

RecentTarget RecentTarget::fromJson(const QJsonObject &json)
{
    return RecentTarget{
        .username = textOf(json.value(u"username"_s)),
        .email = textOf(json.value(u"email"_s)),
        .name = trimmedTextOf(json.value(u"name"_s)),
        .site = trimmedTextOf(json.value(u"site"_s)),
        .startedAt = parseActingInstant(json.value(u"started_at"_s)),
    };
}

QList<RecentTarget> readRecentTargets(const QJsonValue &body)
{
    QList<RecentTarget> out;
    // toObject() gives an empty object when the body is not one, so "recent" is then undefined and
    // the list stays empty.
    const QJsonValue recent = body.toObject().value(u"recent"_s);
    if (!recent.isArray())
        return out;
    for (const QJsonValue &entry : recent.toArray()) {
        if (entry.isObject())
            out.append(RecentTarget::fromJson(entry.toObject()));
    }
    return out;
}

std::optional<ActingAs> ActingAsNotifier::build()
{
    const Ref r = ref();
    // The timer's callback holds a bare pointer to this notifier, so the timer must stop when the
    // provider is disposed.
    r.onDispose([this] { cancelTimer(); });
    // Signing out ends a session; the value kept while the session reloads
    // or fails counts as the current one.
    try {
        r.listen(
            sessionStateProvider,
            [this](const AsyncValue<AuthState> &session) {
                if (session.hasValue() && std::holds_alternative<Unauthenticated>(session.value()))
                    clear(ActingStopCause::signedOut);
            },
            [](std::exception_ptr) {});
    } catch (...) {
        // No session behind this container (a bare test container).
    }
    // The state starts without a session; one the backend still holds comes in through resume().
    return std::nullopt;
}

// The parameters are taken by value because a coroutine can outlive the arguments of its caller.
QCoro::Task<> ActingAsNotifier::start(QString username, std::optional<QString> reason)
{
    // Taken before the wait, so that an answer arriving after the notifier has gone is dropped.
    const AliveGuard call = guard();
    const std::shared_ptr<TolvanAdminClient> client = ref().read(tolvanAdminClientProvider);
    ActingAs session = co_await client->start(std::move(username), std::move(reason));
    if (call.alive())
        adopt(std::move(session));
}

QCoro::Task<bool> ActingAsNotifier::resume()
{
    const AliveGuard call = guard();
    const std::shared_ptr<TolvanAdminClient> client = ref().read(tolvanAdminClientProvider);
    std::optional<ActingAs> session = co_await client->current();
    // False covers two cases: the backend holds no session, or this notifier went away during the
    // wait.
    if (!session || !call.alive())
        co_return false;
    adopt(std::move(*session));
    co_return true;
}

QCoro::Task<> ActingAsNotifier::setAllowActions(bool allow)
{
    const AliveGuard call = guard();
    const std::shared_ptr<TolvanAdminClient> client = ref().read(tolvanAdminClientProvider);
    ActingAs answer = co_await client->setAllowActions(allow);
    // A session that ended meanwhile stays ended; the timer keeps the expiry
    // it was armed with.
    if (call.alive())
        update(std::move(answer));
}

void ActingAsNotifier::update(ActingAs session)
{
    if (state())
        setState(std::move(session));
}

QCoro::Task<> ActingAsNotifier::stop()
{
    if (!state())
        co_return;
    // Cleared before the request, so the app leaves the viewed user even when the backend cannot
    // be reached. A second stop() during the wait finds no session and returns.
    clear(ActingStopCause::stopped);
    const std::shared_ptr<TolvanAdminClient> client = ref().read(tolvanAdminClientProvider);
    try {
        co_await client->stop();
    } catch (...) {
        // The session has ended here; the backend's copy runs out on its own.
        reportError(std::current_exception(), u"acting-as stop"_s, captureStackTrace());
    }
}

void ActingAsNotifier::expire()
{
    if (state())
        clear(ActingStopCause::expired);
}

void ActingAsNotifier::adopt(ActingAs session)
{
    // The old timer goes first, so that on a switch the previous session's expiry cannot end the
    // new one. The state is set before the reset, so providers that read again because of it find
    // the new person.
    cancelTimer();
    setState(session);
    armTimer(session);
    resetIdentityKeyedProviders(ref());
}

void ActingAsNotifier::clear(ActingStopCause cause)
{
    // With nothing to end, the last cause and the identity generation stay as they are: a sign-out
    // after stop() leaves the cause at stopped.
    if (!state())
        return;
    cancelTimer();
    // Set before the state, so a listener told of the end can already read its cause.
    m_lastStopCause = cause;
    setState(std::nullopt);
    resetIdentityKeyedProviders(ref());
}

void ActingAsNotifier::armTimer(const ActingAs &session)
{
    // A session read from the backend always has an expiry (the epoch when
    // its text did not parse); one made without any never runs out here.
    if (session.expiresAt.isValid())
        armTimerFor(session.expiresAt);
}

void ActingAsNotifier::armTimerFor(const QDateTime &expiresAt)
{
    const Ref r = ref();
    // The callback asks this same clock again, so what is left after an early firing is measured
    // the same way.
    const QDateTime now = r.read(freshnessClockProvider)();
    // An expiry already past gives a wait of 0: the session is still adopted and ends when the
    // timer fires.
    const qint64 wait = std::max<qint64>(0, now.msecsTo(expiresAt));
    const AliveGuard alive = guard();
    m_expiry = std::make_shared<TimerHandle>(r.read(clockProvider).timers->singleShot(wait, [this, alive, expiresAt] {
        if (!alive.alive() || !state())
            return;
        // A long wait is cut into the longest a system timer takes; the
        // session ends once the time it was armed with has run out (an
        // answer that moved the expiry does not move the timer).
        if (ref().read(freshnessClockProvider)().msecsTo(expiresAt) > 0)
            armTimerFor(expiresAt);
        else
            expire();
    }));
}

void ActingAsNotifier::cancelTimer()
{
    // Without an armed timer this does nothing, so callers need not check first.
    if (m_expiry)
        m_expiry->stop();
    m_expiry.reset();
}

void resetIdentityKeyedProviders(const Ref &ref)
{
    ref.read(identityGenerationProvider.notifier()).bump();
    // A site chosen as one person may be missing from the next one's list, so the choice is not
    // carried over.
    ref.read(currentClientIdProvider.notifier()).set(std::nullopt);
}

} // namespace korvo

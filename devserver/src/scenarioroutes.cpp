/*
 * Simulates timed faults without timers or background work: a trigger writes down the moments at
 * which a run starts, recovers and ends, and later requests compare those moments with the clock
 * to tell the state. The handlers check the caller first, then turn to one shared board, which
 * holds the latest request and the cooldown end of a scenario under its key. Trigger and cancel
 * change the board; reading it does not. Moments are kept in milliseconds since the epoch while
 * the scenario table gives lengths in seconds, so the sums multiply by 1000.
 */
#include "scenarioroutes.h"

#include "demopeople.h"
#include "identityserver.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QJsonArray>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

// How long a new run waits for the replay's live edge before it starts.
constexpr qint64 kLiveEdgeWaitMs = 3'000;
// How long a cancelled run takes to begin recovering.
constexpr qint64 kCancelLagMs = 2'000;

// The fixed data of one scenario. The three lengths follow one another: the fault runs for
// durationS, recovers for recoveryS, and cooldownS counts from the end of recovery.
struct ScenarioSpec {
    QString key;
    QString title;
    QString equipment;
    QString description;
    qint64 durationS;
    qint64 recoveryS;
    qint64 cooldownS;
};

// The table is built once and never changes, so pointers into it stay valid for the life of the
// program. The order matters: it is the order of the board's answer, and the board's constructor
// picks the filter by its index.
const QList<ScenarioSpec> &specs()
{
    static const QList<ScenarioSpec> all{
        {u"chlorine-dosing-stall"_s, u"Chlorine dosing pump stall"_s, u"Chlorine dosing pump DP-2"_s,
         u"The dosing pump stalls. Free chlorine at the clearwell falls below its low limit within a few minutes and "
         u"the chlorine residual alarm fires; the pump restarts during recovery."_s,
         300, 120, 1800},
        {u"intake-valve-stuck"_s, u"Intake valve stuck closed"_s, u"Raw water intake valve XV-101"_s,
         u"The intake valve stops at 20 % open. Raw water flow drops, the intake wet well level falls and the low "
         u"level alarm fires."_s,
         240, 90, 900},
        {u"filter-breakthrough"_s, u"Filter 3 turbidity breakthrough"_s, u"Rapid gravity filter 3"_s,
         u"Turbidity after filter 3 climbs past its limit as the bed breaks through; the filtered water turbidity "
         u"alarm fires until the filter is backwashed."_s,
         600, 300, 3600},
        {u"high-lift-pump-trip"_s, u"High-lift pump trip"_s, u"High-lift pump HLP-1"_s,
         u"HLP-1 trips on overload. Distribution pressure sags until the standby pump takes over."_s, 180, 120, 1200},
    };
    return all;
}

QString iso(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Puts the text beside the extra fields at the top level, so a conflict can carry "active" or
// "cooldown_until" next to "detail". The text is inserted last and would replace a "detail"
// already in extra.
QHttpServerResponse refuse(const QString &detail, Status status, QJsonObject extra = {})
{
    extra.insert(u"detail"_s, detail);
    return QHttpServerResponse(extra, status);
}

} // namespace

// One run request and the times of its phases; its state follows the clock.
struct DemoScenarioRequest {
    qint64 id = 0;
    QString key;
    QString requestedBy;
    qint64 requestedAtMs = 0;
    qint64 t0Ms = 0;        // when the run starts (or started)
    qint64 recoverAtMs = 0; // when recovery starts
    qint64 endMs = 0;       // when it ends
    bool cancelRequested = false;
    bool cancelledEarly = false; // cancelled before it ran
    bool neverRan = false;

    // Derives the phase from the stored times, testing the end first so that a run whose times
    // have collapsed to one moment counts as finished. For a 300 s fault with 120 s of recovery,
    // requested at 0 s, the phases are requested until 3 s, running until 303 s, recovering until
    // 423 s, then done. Each boundary belongs to the later phase. A cancelled run passes through
    // the same phases and differs in its last name.
    [[nodiscard]] QString state(qint64 now) const
    {
        if (now >= endMs)
            return cancelRequested ? u"cancelled"_s : u"done"_s;
        if (now < t0Ms)
            return u"requested"_s;
        if (now < recoverAtMs)
            return u"running"_s;
        return u"recovering"_s;
    }
    // Recovery still counts as active, so it blocks other scenarios as well.
    [[nodiscard]] bool active(qint64 now) const { return now < endMs; }
    [[nodiscard]] QJsonObject toJson(qint64 now) const
    {
        const QString s = state(now);
        QJsonObject json{{u"id"_s, double(id)},
                         {u"state"_s, s},
                         {u"requested_at"_s, iso(requestedAtMs)},
                         {u"requested_by"_s, requestedBy},
                         {u"cancel_requested"_s, cancelRequested}};
        // An early cancel moves t0Ms to the moment of the cancel, so the time test alone would
        // report a start that never happened.
        if (!neverRan && now >= t0Ms) {
            json.insert(u"t0_ms"_s, double(t0Ms));
            json.insert(u"started_at"_s, iso(t0Ms));
        }
        if (s == u"requested"_s)
            json.insert(u"detail"_s, QJsonObject{{u"waiting"_s, u"live_edge"_s}});
        if (now >= endMs)
            json.insert(u"finished_at"_s, iso(endMs));
        return json;
    }
};

// Holds the scenarios' runs and applies the rules for starting and stopping them. At most one
// request is active at a time, because trigger refuses while another is; activeRequest depends on
// this, as it returns the first match in a hash without a fixed order. Changes to a run's times
// must be matched in m_cooldownUntil, which is stored separately.
class DemoScenarioBoard {
public:
    explicit DemoScenarioBoard(Clock &clock)
        : m_clock(clock)
    {
        // The filter ran twenty minutes ago and cools down for forty more.
        const qint64 now = nowMs();
        // Index 2 is the filter scenario in specs(); reordering that table would give this history
        // to another one.
        const ScenarioSpec &filter = specs().at(2);
        DemoScenarioRequest past;
        past.id = ++m_lastId;
        past.key = filter.key;
        past.requestedBy = QLatin1String(staffEmail);
        // The times are worked out backwards from the end. With 300 s of recovery and 600 s of
        // fault, recovery began 25 minutes ago and the run 35 minutes ago.
        past.endMs = now - 20 * 60'000;
        past.recoverAtMs = past.endMs - filter.recoveryS * 1000;
        past.t0Ms = past.recoverAtMs - filter.durationS * 1000;
        past.requestedAtMs = past.t0Ms - kLiveEdgeWaitMs;
        m_last.insert(filter.key, past);
        // Agrees with the filter's 3600 s cooldown: an end 20 minutes ago plus 60 minutes is 40
        // minutes from now.
        m_cooldownUntil.insert(filter.key, now + 40 * 60'000);
    }

    [[nodiscard]] qint64 nowMs() const { return m_clock.nowUtc().toMSecsSinceEpoch(); }

    // Returns null for an unknown key, which trigger and cancel turn into a 404.
    [[nodiscard]] const ScenarioSpec *spec(const QString &key) const
    {
        for (const ScenarioSpec &s : specs()) {
            if (s.key == key)
                return &s;
        }
        return nullptr;
    }

    // Returns a copy, so the caller may change m_last afterwards without losing the result.
    [[nodiscard]] std::optional<DemoScenarioRequest> activeRequest(qint64 now) const
    {
        for (const DemoScenarioRequest &r : m_last) {
            if (r.active(now))
                return r;
        }
        return std::nullopt;
    }

    [[nodiscard]] QJsonObject activeJson(const DemoScenarioRequest &r, qint64 now) const
    {
        QJsonObject json{{u"id"_s, double(r.id)}, {u"key"_s, r.key}, {u"state"_s, r.state(now)},
                         {u"requested_by"_s, r.requestedBy}};
        if (now >= r.t0Ms && !r.neverRan) {
            json.insert(u"t0_ms"_s, double(r.t0Ms));
            json.insert(u"started_at"_s, iso(r.t0Ms));
        }
        return json;
    }

    [[nodiscard]] QJsonObject board() const
    {
        // The clock is read once, so the states, the active run and server_time in one answer
        // agree with each other.
        const qint64 now = nowMs();
        QJsonArray scenarios;
        for (const ScenarioSpec &s : specs()) {
            QJsonObject json{{u"key"_s, s.key},
                             {u"title"_s, s.title},
                             {u"equipment"_s, s.equipment},
                             {u"description"_s, s.description},
                             {u"duration_s"_s, double(s.durationS)},
                             {u"recovery_s"_s, double(s.recoveryS)},
                             {u"cooldown_s"_s, double(s.cooldownS)}};
            if (m_last.contains(s.key))
                json.insert(u"last_request"_s, m_last.value(s.key).toJson(now));
            // The value is sent even when it has passed, and it is already there while a run is
            // active, since trigger sets it in advance. A reader has to compare it with
            // server_time.
            if (const qint64 until = m_cooldownUntil.value(s.key, 0); until > 0)
                json.insert(u"cooldown_until"_s, iso(until));
            scenarios.append(json);
        }
        QJsonObject out{{u"server_time"_s, iso(now)}, {u"scenarios"_s, scenarios}};
        if (const std::optional<DemoScenarioRequest> active = activeRequest(now))
            out.insert(u"active"_s, activeJson(*active, now));
        return out;
    }

    QHttpServerResponse trigger(const QString &key, const QString &by)
    {
        const ScenarioSpec *s = spec(key);
        if (!s)
            return refuse(u"No such scenario."_s, Status::NotFound);
        const qint64 now = nowMs();
        // Must come before the cooldown test: a running scenario already has a cooldown end in the
        // future, so the other order would call it cooling down while it runs.
        if (const std::optional<DemoScenarioRequest> active = activeRequest(now)) {
            const QString title = spec(active->key) ? spec(active->key)->title : active->key;
            return refuse(u"%1 is already running on the demo plant. One scenario runs at a time."_s.arg(title),
                          Status::Conflict, {{u"active"_s, activeJson(*active, now)}});
        }
        // A cooldown that ends exactly now no longer blocks.
        if (const qint64 until = m_cooldownUntil.value(key, 0); until > now) {
            return refuse(u"%1 is cooling down until %2 UTC."_s.arg(
                              s->title, QDateTime::fromMSecsSinceEpoch(until, Qt::UTC).toString(u"HH:mm"_s)),
                          Status::Conflict, {{u"cooldown_until"_s, iso(until)}});
        }
        DemoScenarioRequest r;
        r.id = ++m_lastId;
        r.key = key;
        r.requestedBy = by;
        r.requestedAtMs = now;
        // For the chlorine scenario requested at 0 s, the run starts at 3 s, recovers from 303 s
        // and ends at 423 s; its 1800 s cooldown then lasts until 2223 s.
        r.t0Ms = now + kLiveEdgeWaitMs;
        r.recoverAtMs = r.t0Ms + s->durationS * 1000;
        r.endMs = r.recoverAtMs + s->recoveryS * 1000;
        // Replaces the scenario's earlier request, so the board remembers one request per key.
        m_last.insert(key, r);
        m_cooldownUntil.insert(key, r.endMs + s->cooldownS * 1000);
        return receipt(r, now);
    }

    // Shortens an active run by rewriting its times. What changes depends on the phase: a waiting
    // run ends now, a running one moves to recovery early, and one that is already recovering
    // keeps its times and is merely marked as cancelled.
    QHttpServerResponse cancel(const QString &key)
    {
        const ScenarioSpec *s = spec(key);
        if (!s)
            return refuse(u"No such scenario."_s, Status::NotFound);
        const qint64 now = nowMs();
        if (!m_last.contains(key) || !m_last.value(key).active(now))
            return refuse(u"%1 is not running."_s.arg(s->title), Status::Conflict);
        // The contains test above means that this finds an existing entry and inserts nothing. It
        // must be a reference, as the changes below are made in the stored request.
        DemoScenarioRequest &r = m_last[key];
        // A repeated cancel answers with the current state and leaves the times alone; otherwise
        // another call before recovery would push it back again.
        if (r.cancelRequested)
            return receipt(r, now);
        r.cancelRequested = true;
        if (now < r.t0Ms) {
            // It never ran: it ends now, without a cooldown.
            r.neverRan = true;
            // With the end set to now, state() gives "cancelled" at once, the receipt below shows
            // it, and another scenario can be triggered straight away.
            r.t0Ms = r.recoverAtMs = r.endMs = now;
            m_cooldownUntil.remove(key);
        } else if (now < r.recoverAtMs) {
            // The run still reads as running during the lag. The chlorine scenario cancelled 100 s
            // after its request recovers from 102 s, ends at 222 s and cools down until 2022 s
            // instead of 2223 s.
            r.recoverAtMs = now + kCancelLagMs;
            r.endMs = r.recoverAtMs + s->recoveryS * 1000;
            m_cooldownUntil.insert(key, r.endMs + s->cooldownS * 1000);
        }
        return receipt(r, now);
    }

private:
    static QHttpServerResponse receipt(const DemoScenarioRequest &r, qint64 now)
    {
        return QHttpServerResponse(QJsonObject{{u"request"_s, QJsonObject{{u"id"_s, double(r.id)},
                                                                          {u"key"_s, r.key},
                                                                          {u"state"_s, r.state(now)},
                                                                          {u"cancel_requested"_s, r.cancelRequested}}}});
    }

    Clock &m_clock;
    // Raised before use: the filter's past run takes 41 and the first triggered run 42.
    qint64 m_lastId = 40;
    QHash<QString, DemoScenarioRequest> m_last;
    QHash<QString, qint64> m_cooldownUntil;
};

namespace {

// The caller's e-mail when a super admin asks about the demo plant; else the refusal.
struct ScenarioCaller {
    QString email;
    std::optional<QHttpServerResponse> refusal;
};

// The order of the checks decides the answer: no sign-in gives 401, another site 404 whatever the
// caller's role, and a caller who is not a super admin 403. The claim must be the JSON value true;
// a missing claim or the text "true" does not pass.
ScenarioCaller scenarioCaller(const IdentityServer &identity, const QString &slug, const QHttpServerRequest &request)
{
    const std::optional<QJsonObject> claims = identity.callerOf(request);
    if (!claims)
        return {{}, refuse(u"Sign in first."_s, Status::Unauthorized)};
    if (slug != QLatin1String(demoPlant))
        return {{}, refuse(u"Only the demo site has scenarios."_s, Status::NotFound)};
    if (claims->value(u"fl_super_admin"_s) != QJsonValue(true))
        return {{}, refuse(u"Only the maker's staff can run demo scenarios."_s, Status::Forbidden)};
    return {claims->value(u"email"_s).toString(), std::nullopt};
}

} // namespace

ScenarioRoutes::ScenarioRoutes(QHttpServer &server, IdentityServer &identity, Clock &clock)
    : m_board(std::make_shared<DemoScenarioBoard>(clock))
{
    // The handlers hold their own share of the board, so it outlives this object if the routes do.
    // The identity server is captured by reference and gets no such protection.
    const std::shared_ptr<DemoScenarioBoard> board = m_board;
    server.route(u"/clients/<arg>/scenarios"_s, Method::Get,
                 [&identity, board](const QString &slug, const QHttpServerRequest &request) {
                     ScenarioCaller caller = scenarioCaller(identity, slug, request);
                     // QHttpServerResponse can be moved but not copied, which is why caller is not
                     // const and the refusal is moved out.
                     if (caller.refusal)
                         return std::move(*caller.refusal);
                     return QHttpServerResponse(board->board());
                 });
    server.route(u"/clients/<arg>/scenarios/<arg>/trigger"_s, Method::Post,
                 [&identity, board](const QString &slug, const QString &key, const QHttpServerRequest &request) {
                     ScenarioCaller caller = scenarioCaller(identity, slug, request);
                     if (caller.refusal)
                         return std::move(*caller.refusal);
                     return board->trigger(key, caller.email);
                 });
    server.route(u"/clients/<arg>/scenarios/<arg>/cancel"_s, Method::Post,
                 [&identity, board](const QString &slug, const QString &key, const QHttpServerRequest &request) {
                     ScenarioCaller caller = scenarioCaller(identity, slug, request);
                     if (caller.refusal)
                         return std::move(*caller.refusal);
                     return board->cancel(key);
                 });
}

ScenarioRoutes::~ScenarioRoutes() = default;

} // namespace korvo::dev

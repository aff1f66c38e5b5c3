/*
 * Defines the sites' commands as JSON and plays their runs against the clock. A run is added as
 * pending, starts when advance() is told that its challenge is verified, and has its results
 * worked out again from the elapsed time on each later call until it ends. No timer runs here, so
 * a run moves only when it is read or advanceAll() is called. The seeded history is stored already
 * ended, and advance() leaves it alone.
 */
#include "democommands.h"

#include "demopeople.h"

namespace korvo::dev {
using namespace Qt::StringLiterals;

namespace {

QString commandUtc(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// An empty label stays in the object as an empty string, so the key is present either way.
QJsonObject relayStep(int position, const QString &label, const QString &device, const QString &kind, int n,
                      const QString &mode)
{
    return {{u"position"_s, position}, {u"label"_s, label}, {u"device_name"_s, device},
            {u"kind"_s, kind},         {u"n"_s, n},         {u"mode"_s, mode}};
}

QJsonObject tagCheck(const QString &tag, const QJsonValue &equals)
{
    return {{u"tag"_s, tag}, {u"equals"_s, equals}};
}

// Carries no armed_ready key, unlike backwash() and chlorineSetpoint(), so a reader must allow for
// its absence.
QJsonObject transferPump()
{
    return {
        {u"id"_s, u"start-transfer-pump-p2"_s},
        {u"label"_s, u"Start transfer pump P2"_s},
        {u"description"_s, u"Opens the inlet valve, then starts raw-water transfer pump P2 in automatic mode."_s},
        {u"confirmation_text"_s,
         u"Start raw-water transfer pump P2 at North Basin Water Works. The inlet valve opens first; the pump then "
         "runs in automatic mode until it is stopped."_s},
        {u"min_role"_s, u"operator"_s},
        {u"steps"_s, QJsonArray{relayStep(1, {}, u"Inlet valve V12"_s, u"relay"_s, 1, u"open"_s),
                                relayStep(2, u"Start pump"_s, u"Transfer pump P2"_s, u"co"_s, 2, u"auto"_s)}},
        {u"updated_at"_s, u"2025-11-03T08:12:00Z"_s},
    };
}

// Other code here depends on this definition: addPendingRun() compares the id, and
// failedPlcResult() repeats the two tags. The PLC write must also stay second, because the failure
// is placed at index 1.
QJsonObject backwash()
{
    QJsonObject plcStep{
        {u"position"_s, 2}, {u"label"_s, QString()}, {u"device_name"_s, u"Filter 3 PLC"_s}, {u"kind"_s, u"plc_write"_s},
        {u"plc"_s, QJsonObject{{u"tag"_s, u"F3_BACKWASH_CMD"_s},
                               {u"value"_s, true},
                               {u"preconditions"_s, QJsonArray{tagCheck(u"F3_OUTLET_CLOSED"_s, true)}},
                               {u"verify"_s, QJsonArray{tagCheck(u"F3_BACKWASH_ACTIVE"_s, true)}},
                               {u"verify_timeout_s"_s, 20}}},
    };
    return {
        {u"id"_s, u"backwash-filter-3"_s},
        {u"label"_s, u"Backwash filter 3"_s},
        {u"description"_s, u"Takes filter 3 offline and runs one backwash cycle."_s},
        {u"confirmation_text"_s,
         u"Backwash filter 3 at North Basin Water Works — the filter goes offline for about 12 minutes."_s},
        {u"min_role"_s, u"manager"_s},
        {u"armed_ready"_s, true},
        {u"steps"_s, QJsonArray{relayStep(1, u"Close filter 3 outlet"_s, u"Filter 3 outlet valve"_s, u"relay"_s, 3,
                                          u"closed"_s),
                                plcStep,
                                relayStep(3, u"Start backwash pump"_s, u"Backwash pump"_s, u"relay"_s, 1, u"on"_s)}},
    };
}

// The readiness is plain data in this class. addPendingRun() does not look at it, so the caller
// has to check it before adding a run.
QJsonObject chlorineSetpoint()
{
    return {
        {u"id"_s, u"raise-chlorine-setpoint"_s},
        {u"label"_s, u"Raise chlorine dose setpoint"_s},
        {u"description"_s, u"Raises the post-filter chlorine dose setpoint by 0.2 mg/L."_s},
        {u"confirmation_text"_s, u"Raise the chlorine dose setpoint at North Basin Water Works by 0.2 mg/L."_s},
        {u"min_role"_s, u"client_admin"_s},
        {u"armed_ready"_s, false},
        {u"armed_reasons"_s, QJsonArray{u"gateway_api_not_ready"_s, u"tag_placeholder"_s}},
        {u"steps"_s, QJsonArray{QJsonObject{{u"position"_s, 1}, {u"device_name"_s, u"Dosing PLC"_s},
                                            {u"kind"_s, u"plc_write"_s},
                                            {u"plc"_s, QJsonObject{{u"tag"_s, u"{{CL2_SETPOINT}}"_s}, {u"value"_s, 1.4}}}}}},
    };
}

QJsonObject clearwellSampler()
{
    return {
        {u"id"_s, u"flush-clearwell-sampler"_s},
        {u"label"_s, u"Flush clearwell sampler"_s},
        {u"description"_s, u"Runs the clearwell sample line flush for 60 seconds."_s},
        {u"confirmation_text"_s, u"Flush the clearwell sample line at South Works Treatment Plant for 60 seconds."_s},
        {u"min_role"_s, u"operator"_s},
        {u"steps"_s, QJsonArray{relayStep(1, u"Open flush valve"_s, u"Sampler SV-4"_s, u"relay"_s, 4, u"open"_s)}},
    };
}

// The base of the failed and skipped results too, which overwrite the status. The duration is a
// fixed figure, not a measurement.
QJsonObject okResult(const QJsonObject &step)
{
    QJsonObject result{{u"position"_s, step.value(u"position"_s)}, {u"label"_s, step.value(u"label"_s)},
                       {u"kind"_s, step.value(u"kind"_s)}, {u"status"_s, u"ok"_s}, {u"ms"_s, 412}};
    // Copied only when present, so a relay step's result has no "plc" key at all.
    if (step.contains(u"plc"_s))
        result.insert(u"plc"_s, step.value(u"plc"_s));
    return result;
}

// The backwash's PLC write: the outlet reads closed, the filter never
// reports the backwash active.
QJsonObject failedPlcResult(const QJsonObject &step)
{
    QJsonObject result = okResult(step);
    result.insert(u"status"_s, u"failed"_s);
    result.insert(u"error"_s, u"verify_failed"_s);
    result.insert(u"readback"_s,
                  QJsonObject{{u"preconditions"_s, QJsonArray{QJsonObject{{u"tag"_s, u"F3_OUTLET_CLOSED"_s},
                                                                          {u"equals"_s, true}, {u"actual"_s, true},
                                                                          {u"ok"_s, true}, {u"state"_s, u"live"_s}}}},
                              {u"verify"_s, QJsonArray{QJsonObject{{u"tag"_s, u"F3_BACKWASH_ACTIVE"_s},
                                                                   {u"equals"_s, true}, {u"actual"_s, false},
                                                                   {u"ok"_s, false}, {u"state"_s, u"live"_s}}}},
                              {u"written"_s, QJsonValue::Null}});
    return result;
}

QJsonObject skippedResult(const QJsonObject &step)
{
    QJsonObject result = okResult(step);
    result.insert(u"status"_s, u"skipped"_s);
    return result;
}

} // namespace

DemoCommands::DemoCommands(Clock &clock)
    : m_clock(clock)
{
    // The ages of the past runs are counted back from the time of construction and do not shift
    // afterwards.
    seed();
}

// The objects are built anew on each call, so a caller may change what it gets without touching
// the definitions.
QJsonArray DemoCommands::commands(const QString &slug) const
{
    if (slug == QLatin1String(northBasin))
        return {transferPump(), backwash(), chlorineSetpoint()};
    if (slug == QLatin1String(southWorks))
        return {clearwellSampler()};
    return {};
}

std::optional<QJsonObject> DemoCommands::command(const QString &slug, const QString &id) const
{
    for (const QJsonValue &command : commands(slug)) {
        if (command[u"id"_s].toString() == id)
            return command.toObject();
    }
    return std::nullopt;
}

// Keeps its own copy of the steps and leaves startedAt unset; advance() fills it in once the
// challenge is verified. The command is taken as given, not looked up or checked.
void DemoCommands::addPendingRun(const QString &slug, const QString &runId, const QJsonObject &command,
                                 const QString &challengeId, const QString &email, const QString &name)
{
    Run run;
    run.id = runId;
    run.commandId = command.value(u"id"_s).toString();
    run.label = command.value(u"label"_s).toString();
    run.status = u"pending"_s;
    run.challengeId = challengeId;
    // The e-mail is kept even without a name, because advance() passes it to the finished hook and
    // advanceAll() to its `verified` callback.
    run.requestedBy = QJsonObject{{u"email"_s, email}};
    if (!name.isEmpty())
        run.requestedBy.insert(u"name"_s, name);
    run.steps = command.value(u"steps"_s).toArray();
    run.failsAtSecondStep = run.commandId == u"backwash-filter-3"_s;
    // Added at the front, since runs() answers in list order and promises the newest first.
    m_runs[slug].prepend(run);
}

// `verified` matters only while the run is pending; once started, a run goes on whatever later
// calls pass.
void DemoCommands::advance(const QString &slug, Run &run, bool verified)
{
    const QDateTime now = m_clock.nowUtc();
    if (run.status == u"pending"_s) {
        if (!verified)
            return;
        run.status = u"running"_s;
        // The start is the moment this call first sees the verification, so the steps are timed
        // from here and not from the verification itself.
        run.startedAt = now;
    }
    // An ended run stops here. That is what keeps the hook from being told twice and the seeded
    // results from being replaced.
    if (run.status != u"running"_s || !run.startedAt)
        return;
    // Whole steps completed: with 2 seconds a step, 3 seconds give 1 and 4 seconds give 2.
    const qint64 done = run.startedAt->secsTo(now) / stepSeconds;
    QJsonArray results;
    for (qsizetype i = 0; i < run.steps.size(); ++i) {
        const QJsonObject step = run.steps.at(i).toObject();
        // Must come before the `i >= done` test. For the three-step backwash at 4 seconds, done is
        // 2: step 0 is ok, step 1 failed, and step 2 is added here as skipped, where the other
        // test would have ended the loop without it.
        if (run.failsAtSecondStep && i > 1 && done > 1) {
            results.append(skippedResult(step));
            continue;
        }
        if (i >= done)
            break;
        results.append(run.failsAtSecondStep && i == 1 ? failedPlcResult(step) : okResult(step));
    }
    run.results = results;
    // Tested before the success case, or a failing run first read after 6 seconds, with done at 3
    // of 3 steps, would count as succeeded.
    if (run.failsAtSecondStep && done > 1)
        run.status = u"partial"_s;
    else if (done >= run.steps.size())
        run.status = u"succeeded"_s;
    // Status and results are already set, so the hook gets the finished run. It is called while
    // runs() or advanceAll() may be walking the list, so it must not add a run from inside the
    // call.
    if (run.status != u"running"_s && !run.challengeId.isEmpty() && m_onFinished)
        m_onFinished(slug, toJson(run), run.requestedBy.value(u"email"_s).toString());
}

// The requester and the times are left out when unknown rather than sent as null, and the
// challenge id is not part of the answer.
QJsonObject DemoCommands::toJson(const Run &run) const
{
    QJsonObject json{{u"id"_s, run.id},         {u"command_id"_s, run.commandId}, {u"label"_s, run.label},
                     {u"status"_s, run.status}, {u"source"_s, run.source},        {u"step_results"_s, run.results}};
    if (!run.requestedBy.isEmpty())
        json.insert(u"requested_by"_s, run.requestedBy);
    if (run.startedAt)
        json.insert(u"started_at"_s, commandUtc(*run.startedAt));
    // Worked out from the start and the number of steps, not from when the end was noticed: a
    // two-step run started at 08:00:00 finishes at 08:00:04 even if the next read comes minutes
    // later.
    if (run.status != u"pending"_s && run.status != u"running"_s && run.startedAt)
        json.insert(u"finished_at"_s, commandUtc(run.startedAt->addSecs(stepSeconds * run.steps.size())));
    return json;
}

void DemoCommands::seed()
{
    const QDateTime now = m_clock.nowUtc();
    // Builds a run that has already ended, with no challenge id. Its results must be complete
    // here, because advance() will not fill them in.
    const auto past = [&](const QJsonObject &command, const QString &id, qint64 secondsAgo, const QString &status,
                          QJsonObject by, const QString &source) {
        Run run;
        run.id = id;
        run.commandId = command.value(u"id"_s).toString();
        run.label = command.value(u"label"_s).toString();
        run.status = status;
        run.requestedBy = std::move(by);
        run.source = source;
        run.startedAt = now.addSecs(-secondsAgo);
        run.steps = command.value(u"steps"_s).toArray();
        for (qsizetype i = 0; i < run.steps.size(); ++i) {
            const QJsonObject step = run.steps.at(i).toObject();
            // Follows the pattern advance() gives a failing run: the first step ok, the second
            // failed, the rest skipped.
            if (status == u"partial"_s)
                run.results.append(i == 1 ? failedPlcResult(step) : i > 1 ? skippedResult(step) : okResult(step));
            else
                run.results.append(okResult(step));
        }
        return run;
    };
    const QJsonObject dana{{u"name"_s, u"Dana Whitfield"_s}, {u"email"_s, u"dana.whitfield@northbasin.example"_s}};
    const QJsonObject sam{{u"name"_s, u"Sam Ortega"_s}, {u"email"_s, u"sam.ortega@northbasin.example"_s}};
    // These are appended, not prepended, so they have to be listed newest first: 3 hours, 26
    // hours, then just over 2 days ago. The reference stays valid when the other site's list is
    // created, as std::map does not move its elements.
    QList<Run> &north = m_runs[QLatin1String(northBasin)];
    north << past(transferPump(), u"run_nb_0412"_s, 3 * 3600, u"succeeded"_s, dana, u"korvo"_s);
    north << past(backwash(), u"run_nb_0409"_s, 26 * 3600, u"partial"_s, sam, u"korvo"_s);
    // The empty requester makes toJson() leave out "requested_by", which gives readers a run
    // without one.
    north << past(transferPump(), u"run_nb_0397"_s, 2 * 86400 + 1800, u"succeeded"_s, {}, u"vektal"_s);
    QList<Run> &south = m_runs[QLatin1String(southWorks)];
    south << past(clearwellSampler(), u"run_sw_0088"_s, 5 * 86400, u"succeeded"_s,
                  QJsonObject{{u"email"_s, u"ops@southworks.example"_s}}, u"korvo"_s);
}

} // namespace korvo::dev

/*
 * Turns repeated status requests for one run into a last known run, an error sentence and a
 * changed() signal. start() sends a request and arms the timer, and each tick goes through
 * pollOnce(), which stores the outcome. An in-flight flag keeps requests from overlapping. The
 * stopped flag is final, since nothing here resets it.
 */
#include "features/site_ops/state/commandrunfollower.h"

#include "core/kernel/async.h"
#include "features/site_ops/state/commandtexts.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace korvo {

CommandRunFollower::CommandRunFollower(std::shared_ptr<TolvanCommandsClient> client,
                                       std::shared_ptr<TimerFactory> timers, QString slug, QString runId,
                                       QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_timers(std::move(timers))
    , m_slug(std::move(slug))
    , m_runId(std::move(runId))
{
}

CommandRunFollower::~CommandRunFollower() = default;

void CommandRunFollower::start()
{
    if (m_stopped || m_timer.isActive())
        return;
    fireAndForget(pollOnce(), u"commandRun"_s);
    // The first answer may already have finished the run.
    if (!m_stopped && !finished())
        m_timer = m_timers->repeating(pollIntervalMs, [this] { fireAndForget(pollOnce(), u"commandRun"_s); });
}

void CommandRunFollower::stop()
{
    m_stopped = true;
    m_timer.stop();
}

QCoro::Task<> CommandRunFollower::pollOnce()
{
    // A tick while a request runs is skipped, not queued.
    if (m_inFlight || m_stopped)
        co_return;
    m_inFlight = true;
    // The follower may be deleted while the request is awaited, so this pointer is checked before
    // a member is touched again. The local client copy keeps the client alive for the same time.
    QPointer<CommandRunFollower> self(this);
    const std::shared_ptr<TolvanCommandsClient> client = m_client;
    std::optional<CommandRun> answer;
    std::exception_ptr failure;
    try {
        CommandRun got = co_await client->runStatus(m_slug, m_runId);
        answer = std::move(got);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_inFlight = false;
    // The in-flight flag is already cleared here, but an answer that lands after stop() changes
    // neither run nor error and emits nothing.
    if (m_stopped)
        co_return;
    if (answer) {
        m_run = std::move(answer);
        m_error.reset();
        // Only a status that may still change keeps the polling going.
        if (isFinished(m_run->status))
            m_timer.stop();
    } else {
        m_error = commandErrorText(failure, QString(commandtexts::couldNotReadRun));
    }
    Q_EMIT changed();
}

} // namespace korvo

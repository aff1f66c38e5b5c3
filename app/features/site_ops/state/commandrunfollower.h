#pragma once
// Follows one command run: asks for its status at once and then every
// second, one request at a time, until the run has finished or stop() is
// called. A failed poll keeps the last known run and sets the error
// sentence; the next answer clears it.

#include "core/kernel/clock.h"
#include "features/site_ops/data/sitecommandmodels.h"
#include "features/site_ops/data/tolvancommandsclient.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class CommandRunFollower : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 pollIntervalMs = 1000;

    CommandRunFollower(std::shared_ptr<TolvanCommandsClient> client, std::shared_ptr<TimerFactory> timers,
                       QString slug, QString runId, QObject *parent = nullptr);
    ~CommandRunFollower() override;

    // The first poll at once, then the timer.
    void start();
    // Cancels the timer and drops the answer of a poll under way.
    void stop();

    [[nodiscard]] const std::optional<CommandRun> &run() const { return m_run; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] bool polling() const { return m_timer.isActive(); }
    [[nodiscard]] bool inFlight() const { return m_inFlight; }
    // A run has arrived and its status is finished.
    [[nodiscard]] bool finished() const { return m_run && isFinished(m_run->status); }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> pollOnce();

    std::shared_ptr<TolvanCommandsClient> m_client;
    std::shared_ptr<TimerFactory> m_timers;
    QString m_slug;
    QString m_runId;
    std::optional<CommandRun> m_run;
    std::optional<QString> m_error;
    TimerHandle m_timer;
    bool m_inFlight = false;
    bool m_stopped = false;
};

} // namespace korvo

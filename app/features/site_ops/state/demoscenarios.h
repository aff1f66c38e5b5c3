#pragma once
// The demo plant's scenario board as shared state: the client, the clock
// its times are judged by, and one notifier per site that reads the board
// every 10 s while anyone watches it and runs trigger and cancel through the
// view-as gate, reloading the board after each.

#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "features/site_ops/data/tolvanscenarioclient.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace korvo {

// Built on the watched backend client; disposed when unwatched.
extern const Provider<std::shared_ptr<TolvanScenarioClient>> tolvanScenarioClientProvider;

// The "now" of the scenario board and its section: the freshness clock.
extern const Provider<std::function<QDateTime()>> scenarioClockProvider;

inline constexpr qint64 kScenarioPollMs = 10'000;

class DemoScenarios : public AsyncNotifier<ScenarioBoard> {
public:
    explicit DemoScenarios(QString clientId)
        : m_clientId(std::move(clientId))
    {
    }

    // Restarts the 10 s poll, then reads the board.
    QCoro::Task<ScenarioBoard> build() override;
    // Reads the board again (a new build, so the poll restarts) and waits for
    // it; a failure stays in the state and is not thrown.
    QCoro::Task<> reload();
    // The view-as gate (its refusal is thrown before anything is sent), the
    // call, then a reload; a failed call is thrown after the reload.
    QCoro::Task<> trigger(QString key);
    QCoro::Task<> cancel(QString key);

    [[nodiscard]] const QString &clientId() const { return m_clientId; }

private:
    QCoro::Task<> mutate(QString key, bool trigger);
    void startPolling();
    void stopPolling();

    QString m_clientId;
    TimeServices m_time;
    TimerHandle m_poll;
};

// Keyed by site slug ("demo" on the screens); disposed when unwatched; a
// failed build is not retried by the container.
extern const Family<AsyncNotifierProvider<DemoScenarios>, QString> demoScenariosProvider;

} // namespace korvo

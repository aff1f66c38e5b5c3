#include "features/site_ops/state/demoscenarios.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "core/kernel/nextturn.h"
#include "core/network/clients/httpclientproviders.h"
#include "domain/session/actingas.h"
#include "domain/session/actinggate.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::shared_ptr<TolvanScenarioClient>> tolvanScenarioClientProvider(
    u"tolvanScenarioClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanScenarioClient>(ref.watch(tolvanHttpProvider)); });

namespace {

// The viewed user's name while viewing as someone, else none: it changes when
// a view-as session starts, switches or ends, not when its actions are turned
// on or off.
const Provider<std::optional<QString>> scenarioViewedUserProvider(
    u"scenarioViewedUserProvider"_s, [](Ref &ref) -> std::optional<QString> {
        const std::optional<ActingAs> acting = ref.watch(actingAsProvider);
        return acting ? std::optional<QString>(acting->username) : std::nullopt;
    });

} // namespace

const Provider<std::function<QDateTime()>> scenarioClockProvider(
    u"scenarioClockProvider"_s, [](Ref &ref) { return ref.watch(freshnessClockProvider); });

void DemoScenarios::startPolling()
{
    stopPolling();
    // The reload starts on the next turn, outside the timer's own call, since
    // it rebuilds the provider and so replaces this timer.
    const std::weak_ptr<detail::NotifierCore> weak = weak_from_this();
    m_poll = m_time.timers->repeating(kScenarioPollMs, [weak] {
        nextTurn(nullptr, [weak] {
            if (const auto self = std::static_pointer_cast<DemoScenarios>(weak.lock()))
                fireAndForget(self->reload(), u"scenarios"_s);
        });
    });
}

void DemoScenarios::stopPolling()
{
    m_poll.stop();
    m_poll = TimerHandle();
}

QCoro::Task<ScenarioBoard> DemoScenarios::build()
{
    const Ref r = ref();
    m_time = r.read(clockProvider);
    startPolling();
    r.onCancel([this] { stopPolling(); });
    r.onResume([this] { startPolling(); });
    r.onDispose([this] { stopPolling(); });
    // A board read as one person is not shown as another's: a new identity reads it again.
    (void)r.watch(scenarioViewedUserProvider);
    (void)r.watch(identityGenerationProvider);
    const std::shared_ptr<TolvanScenarioClient> client = r.watch(tolvanScenarioClientProvider);
    const std::function<QDateTime()> clock = r.watch(scenarioClockProvider);
    co_return co_await client->list(m_clientId, clock);
}

QCoro::Task<> DemoScenarios::reload()
{
    const AliveGuard keep = guard();
    if (!mounted())
        co_return;
    Future<ScenarioBoard> next;
    try {
        const Ref r = ref();
        r.invalidateSelf();
        next = r.read(demoScenariosProvider(m_clientId).future());
    } catch (...) {
        co_return;
    }
    try {
        (void)co_await next;
    } catch (...) {
        // The failure stays in the state, where the section shows it.
    }
}

QCoro::Task<> DemoScenarios::mutate(QString key, bool trigger)
{
    const AliveGuard keep = guard();
    const Ref r = ref();
    requireActionsAllowed(r);
    const std::shared_ptr<TolvanScenarioClient> client = r.read(tolvanScenarioClientProvider);
    std::exception_ptr failure;
    try {
        if (trigger)
            (void)co_await client->trigger(m_clientId, key);
        else
            (void)co_await client->cancel(m_clientId, key);
    } catch (...) {
        failure = std::current_exception();
    }
    // The backend's view first, so a refusal is shown beside the board it refers to.
    co_await reload();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> DemoScenarios::trigger(QString key)
{
    return mutate(std::move(key), true);
}

QCoro::Task<> DemoScenarios::cancel(QString key)
{
    return mutate(std::move(key), false);
}

const Family<AsyncNotifierProvider<DemoScenarios>, QString> demoScenariosProvider =
    notifierFamily<DemoScenarios, QString>(u"demoScenariosProvider"_s);

} // namespace korvo

#include "domain/session/actingas.h"

#include "core/config/configproviders.h"
#include "core/network/clients/httpclientproviders.h"
#include "domain/session/actingasstart.h"
#include "domain/session/effectiveidentity.h"

namespace korvo {

QCoro::Task<> ActingAsNotifier::start(QString username, std::optional<QString> reason)
{
    const AliveGuard call = guard();
    const Ref ref = this->ref();
    std::shared_ptr<HttpClient> http = ref.read(tolvanHttpProvider);
    const ActingAsState started = co_await requestActingAsStart(std::move(http), std::move(username),
                                                                std::move(reason));
    if (!call.alive())
        co_return;
    // The contact first, so the identity reads whole once the session is set.
    ref.read(viewedContactProvider.notifier()).set(started.contact);
    adopt(started.session);
}

void ActingAsNotifier::adopt(ActingAs session)
{
    setState(std::move(session));
    identityChanged();
}

void ActingAsNotifier::update(ActingAs session)
{
    if (state())
        setState(std::move(session));
}

void ActingAsNotifier::expire()
{
    if (!state())
        return;
    m_lastEndCause = ActingAsEndCause::expired;
    setState(std::nullopt);
    identityChanged();
}

void ActingAsNotifier::stop()
{
    if (!state())
        return;
    m_lastEndCause = ActingAsEndCause::stopped;
    setState(std::nullopt);
    identityChanged();
}

void ActingAsNotifier::identityChanged()
{
    ref().read(currentClientIdProvider.notifier()).set(std::nullopt);
}

} // namespace korvo

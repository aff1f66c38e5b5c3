/*
 * Builds the data socket from the session, the current site, the configuration and the clock, and
 * ties its disconnect to the provider's disposal. Both checks come first, so a missing session or
 * site throws before a socket is created.
 */
#include "data/sitedata/socket/datasocketprovider.h"

#include "core/config/configproviders.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/network/authtokencontroller.h"
#include "core/network/clients/clientsteps.h"
#include "core/errors/stateerror.h"

namespace korvo {
using namespace Qt::StringLiterals;

const Provider<std::shared_ptr<DataSocket>> dataSocketProvider(
    u"dataSocketProvider"_s,
    [](Ref &ref) -> std::shared_ptr<DataSocket> {
        if (!ref.watch(authIsSignedInProvider))
            throw StateError(u"Not authenticated — the data socket needs a session"_s);
        const std::optional<QString> slug = ref.watch(currentClientIdProvider);
        // An empty slug counts as no site.
        if (!slug || slug->isEmpty())
            throw StateError(u"No site selected — live data needs an active site"_s);
        const std::shared_ptr<const AppConfig> config = ref.watch(appConfigProvider);
        const QString address = dataWsUrl(config->apiBaseUrl(), *slug);
        const std::shared_ptr<AuthTokenController> session = ref.watch(authTokenControllerProvider);
        const TimeServices time = ref.watch(clockProvider);
        // The token getter holds the session, not a token, so a token is fetched whenever the
        // getter is called.
        auto socket = TolvanDataSocket::create(
            address, [session] { return session->getIdToken(); }, time.timers, connectDataChannel,
            DataSocketSettings{config->dataPingIntervalMs(), session});
        // The callback shares ownership, so the socket still exists when it is disconnected.
        ref.onDispose([socket] { fireAndForget(socket->disconnect(), u"data-socket"_s); });
        return socket;
    },
    KeepAlive);

} // namespace korvo

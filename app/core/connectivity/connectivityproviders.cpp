/*
 * Merges the connectivity service's first check and its later changes into one stream of online
 * flags. The change signals are connected before the check starts, so a change during the check is
 * not missed. Such changes are held until the first answer has been emitted and then follow it in
 * order. A failed check ends the updates of this build.
 */
#include "core/connectivity/connectivityproviders.h"

#include "core/connectivity/qtconnectivityservice.h"

#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// One build of the online stream. Changes that arrive while the first check
// is still out wait for its answer, so the stream keeps the reported order.
class OnlineStream final : public QObject {
public:
    OnlineStream(std::shared_ptr<ConnectivityService> service, Emitter<bool> emitter)
        : m_service(std::move(service))
        , m_emitter(std::move(emitter))
    {
        connect(m_service.get(), &ConnectivityService::connectivityChanged, this,
                [this](const QList<ConnectivityResult> &results) { deliver(isOnline(results)); });
        connect(m_service.get(), &ConnectivityService::connectivityFailed, this,
                [this](const QString &message) { deliver(message); });
    }

    void answered(bool online)
    {
        m_emitter.add(online);
        // Must be set before the loop, or deliver() would put the held events back into m_waiting.
        m_started = true;
        for (auto &event : std::exchange(m_waiting, {})) {
            deliver(std::move(event));
        }
    }

    void failed(std::exception_ptr error)
    {
        // Disconnecting first keeps a later change from replacing the error; the held changes are
        // dropped for the same reason.
        disconnect(m_service.get(), nullptr, this, nullptr);
        m_waiting.clear();
        m_emitter.addError(std::move(error));
    }

private:
    using Event = std::variant<bool, QString>;

    // Holds flags and failure messages alike until the first answer; after that a flag becomes a
    // value and a message an error.
    void deliver(Event event)
    {
        if (!m_started) {
            m_waiting.push_back(std::move(event));
        } else if (const bool *online = std::get_if<bool>(&event)) {
            m_emitter.add(*online);
        } else {
            m_emitter.addError(std::make_exception_ptr(ConnectivityError(std::get<QString>(event))));
        }
    }

    std::shared_ptr<ConnectivityService> m_service;
    Emitter<bool> m_emitter;
    std::vector<Event> m_waiting;
    bool m_started = false;
};

void buildOnlineStatus(Ref &ref, Emitter<bool> emitter)
{
    const auto service = ref.watch(connectivityProvider);
    auto stream = std::make_shared<OnlineStream>(service, emitter);
    // The build owns the stream until it is rebuilt or disposed.
    ref.onDispose([stream] { stream->disconnect(); });
    // The check's callbacks hold no ownership, so an answer that arrives after the stream is gone
    // is ignored.
    const std::weak_ptr<OnlineStream> weak = stream;

    Future<QList<ConnectivityResult>> check;
    try {
        check = service->checkConnectivity();
    } catch (...) {
        // A check that throws at once ends like one whose future fails.
        stream->failed(std::current_exception());
        return;
    }
    check.then(
        [weak](const QList<ConnectivityResult> &results) {
            if (const auto live = weak.lock())
                live->answered(isOnline(results));
        },
        [weak](std::exception_ptr error) {
            if (const auto live = weak.lock())
                live->failed(std::move(error));
        });
}

} // namespace

const Provider<std::shared_ptr<ConnectivityService>> connectivityProvider(
    u"connectivityProvider"_s,
    [](Ref &) -> std::shared_ptr<ConnectivityService> { return std::make_shared<QtConnectivityService>(); });

const StreamProvider<bool> onlineStatusProvider(u"onlineStatusProvider"_s, buildOnlineStatus);

} // namespace korvo

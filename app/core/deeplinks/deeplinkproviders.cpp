/*
 * Streams deep links with the starting link first. It subscribes before it asks for that link, so
 * links arriving meanwhile are queued rather than lost, then emits the answer or the error, and
 * last the queue in order.
 */
#include "core/deeplinks/deeplinkproviders.h"

#include <deque>

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

// Later links wait here until the starting link has been handed on.
struct StartOrder {
    bool started = false;
    std::deque<QUrl> waiting;
};

QCoro::Task<> streamLinks(Ref ref, Emitter<QUrl> emitter)
{
    const std::shared_ptr<DeepLinkSource> source = ref.watch(deepLinkSourceProvider);
    auto order = std::make_shared<StartOrder>();
    // The handler shares the order state because it can run after this coroutine has ended.
    auto subscription = std::make_shared<LinkSubscription>(source->subscribe([order, emitter](const QUrl &link) {
        if (order->started)
            emitter.add(link);
        else
            order->waiting.push_back(link);
    }));
    ref.onDispose([subscription] { subscription->close(); });

    std::optional<QUrl> initial;
    std::exception_ptr failure;
    try {
        initial = co_await source->initialLink();
    } catch (...) {
        // Kept for later, since co_await is not allowed inside a catch block.
        failure = std::current_exception();
    }
    // Emissions made while the build still runs would reach listeners as one.
    co_await nextTurnAwaitable();
    if (failure)
        emitter.addError(failure);
    else if (initial)
        emitter.add(*initial);
    // Set only after the starting link is out; from here the handler emits directly.
    order->started = true;
    while (!order->waiting.empty()) {
        emitter.add(order->waiting.front());
        order->waiting.pop_front();
    }
}

} // namespace

const StreamProvider<QUrl> deepLinkStreamProvider(u"deepLinkStreamProvider"_s, streamLinks);

Override deepLinkSourceOverride(channel::BinaryMessenger &messenger)
{
    return overrideWith(deepLinkSourceProvider, [&messenger](Ref &) -> std::shared_ptr<DeepLinkSource> {
        return std::make_shared<ChannelDeepLinkSource>(messenger);
    });
}

} // namespace korvo

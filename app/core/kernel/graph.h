#pragma once
// The dependency graph of one container: creates elements, builds them in
// dependency order, spreads changes to watchers, coalesces invalidations into
// one rebuild on the next turn and disposes what nobody uses any more.

#include "core/kernel/element.h"

#include <QObject>

#include <unordered_map>

namespace korvo {

// Replaces a provider's build (or fixes its value) inside one container. Made
// by overrideWithValue / overrideWith next to each provider kind.
class Override {
public:
    Override(const detail::ProviderBase &target, std::shared_ptr<const void> payload)
        : m_target(&target)
        , m_payload(std::move(payload))
    {
    }
    [[nodiscard]] const detail::ProviderBase &target() const { return *m_target; }
    [[nodiscard]] const void *payload() const { return m_payload.get(); }

private:
    const detail::ProviderBase *m_target;
    std::shared_ptr<const void> m_payload;
};

namespace detail {

class Graph {
public:
    explicit Graph(const std::vector<Override> &overrides);
    ~Graph();
    Graph(const Graph &) = delete;
    Graph &operator=(const Graph &) = delete;

    [[nodiscard]] Element &obtain(const ProviderBase &provider);
    [[nodiscard]] Element *find(const ProviderBase &provider) const;
    // Builds a new or dirty element now; throws ProviderCycleError on a circle.
    void ensureBuilt(Element &element);
    // A read without subscription: the element may go on the next turn.
    void noteRead(Element &element);
    void watch(Element &dependent, Element &dependency, unsigned char modes);
    [[nodiscard]] std::shared_ptr<ListenerNode> listen(Element &element,
                                                       std::function<void(const void *, const void *)> onChange,
                                                       std::function<void(std::exception_ptr)> onError);
    void unlisten(const std::shared_ptr<ListenerNode> &node);
    void invalidate(Element &element, RebuildReason reason = RebuildReason::Refresh);
    void releaseKeepAlive(BuildScope &scope);
    void changed(Element &element, const void *previous, const void *next, std::exception_ptr error,
                 unsigned char modes, bool listeners);
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // Runs user code; an escaping exception goes to reportError("zone").
    static void runGuarded(const std::function<void()> &fn) noexcept;

private:
    void markDirty(Element &element, RebuildReason reason);
    void finishBuild(Element &element, std::vector<Element::Edge> previousDependencies,
                     std::vector<std::shared_ptr<ListenerNode>> previousListens);
    void removeDependent(Element &dependency, Element &dependent);
    void subscriberAdded(Element &element);
    void subscribersChanged(Element &element);
    void scheduleDisposeCheck(Element &element);
    void scheduleFlush();
    void flush();
    void disposeElement(Element &element);
    [[nodiscard]] bool canDispose(const Element &element) const;
    [[nodiscard]] static bool hasSubscribers(const Element &element);
    [[nodiscard]] QString cycleText(const Element &element) const;

    std::unordered_map<const ProviderBase *, std::unique_ptr<Element>> m_elements;
    std::unordered_map<const ProviderBase *, Override> m_overrides;
    std::vector<const ProviderBase *> m_dirty;
    std::vector<const ProviderBase *> m_disposeCandidates;
    std::vector<const ProviderBase *> m_cascade;
    std::vector<Element *> m_buildStack;
    QObject m_context;
    bool m_flushScheduled = false;
    bool m_disposing = false;
    bool m_disposed = false;
};

} // namespace detail
} // namespace korvo

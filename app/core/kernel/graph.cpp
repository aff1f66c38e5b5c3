/*
 * Keeps the live elements of one container, one per provider, and decides when each is built,
 * rebuilt and destroyed. A build records edges in both directions between an element and what it
 * watches. A change follows these edges and marks dependents dirty; one flush on the next turn
 * rebuilds those in use, then disposes of auto-dispose elements without subscribers. Each element
 * holds its provider, and the last release lets a family drop its member.
 */
#include "core/kernel/graph.h"

#include "core/errors/reporterror.h"
#include "core/kernel/kernelerrors.h"
#include "core/kernel/nextturn.h"

#include <QStringList>

#include <algorithm>

namespace korvo::detail {
using namespace Qt::StringLiterals;

ProviderBase::ProviderBase(QString name, Lifetime lifetime)
    : m_name(std::move(name))
    , m_lifetime(lifetime)
{
}

ProviderBase::~ProviderBase() = default;

FamilyBase::FamilyBase(QString name)
    : m_name(std::move(name))
    , m_self(std::make_shared<const FamilyBase *>(this))
{
}

// A sweep may still be queued when the family goes; it shares this pointer and does nothing once
// it reads null.
FamilyBase::~FamilyBase() { *m_self = nullptr; }

void FamilyBase::addMember(const ProviderBase *member) const
{
    member->m_family = this;
    m_members.push_back(member);
    m_fresh.push_back(member);
    // One sweep serves all members made before it runs: three new keys in a turn queue it once.
    if (std::exchange(m_sweepQueued, true))
        return;
    nextTurn(nullptr, [self = m_self] {
        if (*self)
            (*self)->dropUntaken();
    });
}

void FamilyBase::dropUntaken() const
{
    m_sweepQueued = false;
    // The list is taken out first because memberUnused erases from m_fresh, which would upset a
    // loop running over it.
    for (const ProviderBase *member : std::exchange(m_fresh, {})) {
        if (member->m_holds == 0)
            memberUnused(member);
    }
}

void FamilyBase::memberUnused(const ProviderBase *member) const
{
    // Both lists forget the member before dropMember, which may destroy it.
    std::erase(m_members, member);
    std::erase(m_fresh, member);
    dropMember(member);
}

void ProviderBase::release() const
{
    // The last release may destroy this provider through its family, so nothing may touch it
    // afterwards.
    if (--m_holds == 0 && m_family)
        m_family->memberUnused(this);
}

Element::Element(Graph &graph, const ProviderBase &provider)
    : m_graph(graph)
    , m_provider(provider)
{
}

Element::~Element() = default;

void Element::notify(const void *previous, const void *next, std::exception_ptr error, unsigned char modes,
                     bool listeners)
{
    m_graph.changed(*this, previous, next, std::move(error), modes, listeners);
}

Graph::Graph(const std::vector<Override> &overrides)
{
    for (const auto &entry : overrides) {
        if (!m_overrides.emplace(&entry.target(), entry).second)
            throw std::invalid_argument((u"overridden twice: "_s + entry.target().name()).toStdString());
    }
    // Holds are taken only after every override was accepted: the constructor may throw above, and
    // then no destructor would run to release them.
    for (const auto &[provider, entry] : m_overrides)
        provider->hold();
}

Graph::~Graph()
{
    // Elements go first, while the overrides they may still refer to exist. An overridden member
    // with an element has two holds; dispose() gives back one and the loop below the other.
    dispose();
    for (const auto &[provider, entry] : m_overrides)
        provider->release();
}

// Finds or creates the element but does not build it; ensureBuilt does that.
Element &Graph::obtain(const ProviderBase &provider)
{
    if (m_disposed)
        throw ProviderDisposedError(u"%1 was used after its container was disposed"_s.arg(provider.name()));
    if (auto it = m_elements.find(&provider); it != m_elements.end())
        return *it->second;
    const auto found = m_overrides.find(&provider);
    auto element = provider.createElement(*this, found == m_overrides.end() ? nullptr : found->second.payload());
    Element &result = *element;
    m_elements.emplace(&provider, std::move(element));
    // Keeps a family member from being swept while its element lives. disposeElement gives the
    // hold back.
    provider.hold();
    return result;
}

Element *Graph::find(const ProviderBase &provider) const
{
    const auto it = m_elements.find(&provider);
    return it == m_elements.end() ? nullptr : it->second.get();
}

void Graph::ensureBuilt(Element &element)
{
    if (element.m_built && !element.m_dirty)
        return;
    if (element.m_building)
        throw ProviderCycleError(cycleText(element));
    const RebuildReason reason = element.m_reason;
    // Cleared before the build runs, so that an invalidation arriving during it marks the element
    // dirty again instead of being lost.
    element.m_dirty = false;
    element.m_reason = RebuildReason::Refresh;
    element.m_building = true;
    m_buildStack.push_back(&element);

    // The old build's resources close first. Its watches and listens stay
    // counted, but silent, until the new build has said what it still uses,
    // so a dependency it keeps is neither cancelled nor disposed in between.
    auto previousDependencies = std::exchange(element.m_dependencies, {});
    // Mode 0 matches no change in changed(), yet the edge still counts as a subscriber. watch()
    // ORs the new modes into it if the build asks for the dependency again.
    for (auto &edge : previousDependencies) {
        for (auto &back : edge.element->m_dependents) {
            if (back.element == &element)
                back.modes = 0;
        }
    }
    std::vector<std::shared_ptr<ListenerNode>> previousListens;
    bool hadKeepAliveLinks = false;
    if (auto old = std::exchange(element.m_scope, nullptr)) {
        // Work left over from the old build, such as a retry timer, compares scope->element with
        // its element and so learns that it was replaced.
        old->element = nullptr;
        hadKeepAliveLinks = old->keepAliveLinks > 0;
        previousListens = std::move(old->listens);
        for (auto &node : previousListens)
            node->muted = true;
        // Run in reverse, so what was registered last, and may rely on earlier resources, closes
        // first.
        const auto disposers = std::move(old->onDispose);
        for (auto it = disposers.rbegin(); it != disposers.rend(); ++it)
            runGuarded(*it);
        // The element itself stays, so the onRemoved callbacks are dropped without running; only
        // disposeElement runs them.
        old->onCancel.clear();
        old->onResume.clear();
        old->onRemoved.clear();
    }

    auto scope = std::make_shared<BuildScope>();
    scope->element = &element;
    scope->graph = this;
    scope->providerName = element.provider().name();
    element.m_scope = scope;
    try {
        element.build(scope, reason);
    } catch (...) {
        // A failed build is finished like a good one and counts as built, so it is not tried again
        // until something marks the element dirty.
        finishBuild(element, std::move(previousDependencies), std::move(previousListens));
        throw;
    }
    finishBuild(element, std::move(previousDependencies), std::move(previousListens));
    // The old keep-alive links ended with their scope, and releasing them later finds no element
    // there, so the check has to be queued here. canDispose then looks at the links of the new
    // scope.
    if (hadKeepAliveLinks && !hasSubscribers(element))
        scheduleDisposeCheck(element);
    element.afterBuild();
}

// Drops what the new build no longer uses. With old dependencies A and B and new ones B and C,
// only A loses this dependent; B never sees its subscriber count fall, so its onCancel does not
// fire.
void Graph::finishBuild(Element &element, std::vector<Element::Edge> previousDependencies,
                        std::vector<std::shared_ptr<ListenerNode>> previousListens)
{
    m_buildStack.pop_back();
    element.m_building = false;
    element.m_built = true;
    for (const auto &edge : previousDependencies) {
        const bool kept = std::any_of(element.m_dependencies.begin(), element.m_dependencies.end(),
                                      [&](const Element::Edge &e) { return e.element == edge.element; });
        if (!kept)
            removeDependent(*edge.element, element);
    }
    // Old listens end only now, after the new build could listen again, so an element listened to
    // in both builds is never without a subscriber.
    for (const auto &node : previousListens)
        unlisten(node);
}

// A plain read subscribes to nothing, so an auto-dispose element that was only read is queued for
// a check and goes in a later flush unless someone has subscribed by then.
void Graph::noteRead(Element &element)
{
    if (!hasSubscribers(element))
        scheduleDisposeCheck(element);
}

// Links the two elements in both directions; the lists must agree, as disposal walks each of them.
// Modes are bits that add up: watching with 1 and then with 2 leaves one edge with 3.
void Graph::watch(Element &dependent, Element &dependency, unsigned char modes)
{
    if (&dependent == &dependency)
        throw ProviderCycleError(u"Dependency cycle: %1 -> %1"_s.arg(dependent.provider().name()));
    ensureBuilt(dependency);
    auto &forward = dependent.m_dependencies;
    if (auto it = std::find_if(forward.begin(), forward.end(),
                               [&](const Element::Edge &e) { return e.element == &dependency; });
        it != forward.end())
        it->modes |= modes;
    else
        forward.push_back({&dependency, modes});
    auto &back = dependency.m_dependents;
    if (auto it = std::find_if(back.begin(), back.end(), [&](const Element::Edge &e) { return e.element == &dependent; });
        it != back.end()) {
        // In a rebuild the old edge is still here with mode 0, so it ends up with just the modes
        // of the new build, and no onResume fires.
        it->modes |= modes;
    } else {
        back.push_back({&dependent, modes});
        subscriberAdded(dependency);
    }
}

std::shared_ptr<ListenerNode> Graph::listen(Element &element, std::function<void(const void *, const void *)> onChange,
                                            std::function<void(std::exception_ptr)> onError)
{
    auto node = std::make_shared<ListenerNode>();
    node->element = &element;
    node->onChange = std::move(onChange);
    node->onError = std::move(onError);
    element.m_listeners.push_back(node);
    subscriberAdded(element);
    return node;
}

void Graph::unlisten(const std::shared_ptr<ListenerNode> &node)
{
    // A null element means the node was already detached, here or by disposal, so a second call
    // does nothing.
    Element *element = node->element;
    if (!element)
        return;
    node->element = nullptr;
    auto &list = element->m_listeners;
    list.erase(std::remove(list.begin(), list.end(), node), list.end());
    subscribersChanged(*element);
}

void Graph::invalidate(Element &element, RebuildReason reason) { markDirty(element, reason); }

void Graph::releaseKeepAlive(BuildScope &scope)
{
    if (scope.keepAliveLinks > 0)
        --scope.keepAliveLinks;
    // A scope replaced by a rebuild or a disposal has no element any more, and its late releases
    // change nothing else.
    if (scope.element && scope.keepAliveLinks == 0 && !hasSubscribers(*scope.element))
        scheduleDisposeCheck(*scope.element);
}

// Dependents are only marked here and rebuild later, while listeners are called at once. An edge
// with modes 2 ignores a change with modes 1.
void Graph::changed(Element &element, const void *previous, const void *next, std::exception_ptr error,
                    unsigned char modes, bool listeners)
{
    if (modes != 0) {
        for (const auto &edge : element.m_dependents) {
            if (edge.modes & modes)
                markDirty(*edge.element, RebuildReason::Dependency);
        }
    }
    if (!listeners)
        return;
    // A copy, since a callback may add or remove listeners. One added meanwhile is not called for
    // this change, and one removed is skipped by the element test below.
    const auto nodes = element.m_listeners;
    for (const auto &node : nodes) {
        if (node->element != &element || node->muted)
            continue;
        if (error) {
            if (node->onError)
                runGuarded([&] { node->onError(error); });
        } else if (node->onChange) {
            runGuarded([&] { node->onChange(previous, next); });
        }
    }
}

void Graph::markDirty(Element &element, RebuildReason reason)
{
    // A fixed element has nothing to recompute, so it never becomes dirty.
    if (element.isFixed())
        return;
    if (element.m_dirty) {
        // Dependency wins over the other reason whichever comes first: a retry followed by a
        // changed dependency rebuilds as Dependency, which resets the retry count in
        // FutureProviderElement.
        if (reason == RebuildReason::Dependency)
            element.m_reason = reason;
        return;
    }
    element.m_dirty = true;
    element.m_reason = reason;
    // The provider's address serves as a key only, so flush() can skip an element that was
    // disposed meanwhile.
    m_dirty.push_back(&element.provider());
    scheduleFlush();
}

void Graph::removeDependent(Element &dependency, Element &dependent)
{
    auto &back = dependency.m_dependents;
    back.erase(std::remove_if(back.begin(), back.end(), [&](const Element::Edge &e) { return e.element == &dependent; }),
               back.end());
    subscribersChanged(dependency);
}

void Graph::subscriberAdded(Element &element)
{
    // onResume answers an earlier onCancel; the first subscriber an element ever gets does not
    // trigger it.
    if (!element.m_cancelled)
        return;
    element.m_cancelled = false;
    if (element.m_scope) {
        const auto callbacks = element.m_scope->onResume;
        for (const auto &fn : callbacks)
            runGuarded(fn);
    }
}

void Graph::subscribersChanged(Element &element)
{
    if (hasSubscribers(element) || m_disposed)
        return;
    // The flag lets onCancel run once per loss of all subscribers, until subscriberAdded clears
    // it.
    if (!element.m_cancelled) {
        element.m_cancelled = true;
        if (element.m_scope) {
            const auto callbacks = element.m_scope->onCancel;
            for (const auto &fn : callbacks)
                runGuarded(fn);
        }
    }
    scheduleDisposeCheck(element);
}

void Graph::scheduleDisposeCheck(Element &element)
{
    if (element.provider().lifetime() == Lifetime::KeepAlive || m_disposed)
        return;
    // While flush() disposes, candidates join the list it is walking. If A watches B and B watches
    // C, disposing A queues B, and disposing B queues C, so the chain goes in one flush.
    if (m_disposing) {
        m_cascade.push_back(&element.provider());
        return;
    }
    m_disposeCandidates.push_back(&element.provider());
    scheduleFlush();
}

void Graph::scheduleFlush()
{
    if (m_flushScheduled || m_disposed)
        return;
    m_flushScheduled = true;
    nextTurn(&m_context, [this] { flush(); });
}

void Graph::flush()
{
    // Cleared first, so that changes made during this flush can schedule another.
    m_flushScheduled = false;
    if (m_disposed)
        return;
    // Reads made while this turn's rebuilds run are judged on the next turn.
    auto candidates = std::exchange(m_disposeCandidates, {});

    // Dirty elements that somebody uses rebuild now; the others wait for
    // their next read. The list grows while changes spread.
    for (std::size_t i = 0; i < m_dirty.size(); ++i) {
        // Looked up again for each entry, because an earlier rebuild may have changed what exists.
        const auto it = m_elements.find(m_dirty[i]);
        if (it == m_elements.end())
            continue;
        Element &element = *it->second;
        if (!element.m_dirty || element.m_building || !hasSubscribers(element))
            continue;
        runGuarded([&] { ensureBuilt(element); });
    }
    m_dirty.clear();

    m_disposing = true;
    // Disposal follows the rebuilds, so a candidate that gained a subscriber from them is kept by
    // canDispose. A provider queued twice is no longer found the second time.
    m_cascade = std::move(candidates);
    for (std::size_t i = 0; i < m_cascade.size(); ++i) {
        const auto it = m_elements.find(m_cascade[i]);
        if (it != m_elements.end() && canDispose(*it->second))
            disposeElement(*it->second);
    }
    m_cascade.clear();
    m_disposing = false;
}

void Graph::disposeElement(Element &element)
{
    if (auto scope = std::exchange(element.m_scope, nullptr)) {
        // Detached before any callback runs, so code holding the scope already sees the build as
        // ended. Dependencies are still linked during the callbacks and are let go further down.
        scope->element = nullptr;
        scope->removed = true;
        const auto disposers = std::move(scope->onDispose);
        for (auto it = disposers.rbegin(); it != disposers.rend(); ++it)
            runGuarded(*it);
        const auto removers = std::move(scope->onRemoved);
        for (auto it = removers.rbegin(); it != removers.rend(); ++it)
            runGuarded(*it);
        scope->onCancel.clear();
        scope->onResume.clear();
        const auto listens = std::move(scope->listens);
        for (const auto &node : listens)
            unlisten(node);
    }
    const auto dependencies = std::exchange(element.m_dependencies, {});
    // This can leave a dependency without subscribers, which queues it for disposal too, except in
    // a container-wide dispose.
    for (const auto &edge : dependencies)
        removeDependent(*edge.element, element);
    element.disposed();
    // Only a container-wide dispose gets here with listeners or dependents.
    for (const auto &node : element.m_listeners)
        node->element = nullptr;
    element.m_listeners.clear();
    // The dependents outlive this element, so their lists must not keep a pointer to it.
    for (const auto &edge : element.m_dependents) {
        auto &forward = edge.element->m_dependencies;
        forward.erase(std::remove_if(forward.begin(), forward.end(),
                                     [&](const Element::Edge &e) { return e.element == &element; }),
                      forward.end());
    }
    element.m_dependents.clear();
    // Fetched before the erase, which destroys the element. The release comes last because the
    // element refers to its provider as long as it lives.
    const ProviderBase &provider = element.provider();
    m_elements.erase(&provider);
    provider.release(); // may delete a family member
}

void Graph::dispose()
{
    if (m_disposed)
        return;
    // Set before the elements go, so obtain() throws for callbacks that ask for a provider now,
    // and no new flush or check is queued.
    m_disposed = true;
    // Watchers go before what they watch, so onDispose sees its dependencies.
    while (!m_elements.empty()) {
        // If every element has a dependent, the first one goes, so each round still removes one.
        Element *pick = m_elements.begin()->second.get();
        for (const auto &[key, element] : m_elements) {
            if (element->m_dependents.empty()) {
                pick = element.get();
                break;
            }
        }
        disposeElement(*pick);
    }
}

bool Graph::hasSubscribers(const Element &element)
{
    return !element.m_listeners.empty() || !element.m_dependents.empty();
}

bool Graph::canDispose(const Element &element) const
{
    // An element that was never built has no scope and so no keep-alive links. One that is
    // building must stay, as ensureBuilt still uses it.
    return element.provider().lifetime() == Lifetime::AutoDispose && !hasSubscribers(element) && !element.m_building
           && (!element.m_scope || element.m_scope->keepAliveLinks == 0);
}

QString Graph::cycleText(const Element &element) const
{
    QStringList names;
    // Starts at the element's own place in the stack, leaving out whatever led to the cycle. With
    // X, A and B building and A asked for again, the text ends in "A -> B -> A".
    auto it = std::find(m_buildStack.begin(), m_buildStack.end(), &element);
    for (; it != m_buildStack.end(); ++it)
        names << (*it)->provider().name();
    names << element.provider().name();
    return u"Dependency cycle: "_s + names.join(u" -> "_s);
}

void Graph::runGuarded(const std::function<void()> &fn) noexcept
{
    try {
        fn();
    } catch (...) {
        // Reporting may throw as well; swallowing that keeps the noexcept promise, on which the
        // loops over callbacks rely to finish their work.
        try {
            reportError(std::current_exception(), u"zone"_s, captureStackTrace());
        } catch (...) {
        }
    }
}

} // namespace korvo::detail

#pragma once
// The untyped core of the provider container: provider identity, the live
// element of a provider inside one container, and what one build owns. Typed
// providers sit on top of this in thin templates; the graph logic is in .cpp.

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace korvo {

class ProviderContainer;

// Whether a provider lives for the run or goes once nobody watches it.
enum class Lifetime { AutoDispose, KeepAlive };
inline constexpr Lifetime AutoDispose = Lifetime::AutoDispose;
inline constexpr Lifetime KeepAlive = Lifetime::KeepAlive;

namespace detail {

class Element;
class FamilyBase;
class Graph;

// A provider's identity (its address) and how to make its element. Declared as
// a global, so construction only stores the name and the build function.
class ProviderBase {
public:
    ProviderBase(QString name, Lifetime lifetime);
    virtual ~ProviderBase();
    ProviderBase(const ProviderBase &) = delete;
    ProviderBase &operator=(const ProviderBase &) = delete;

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] Lifetime lifetime() const { return m_lifetime; }
    // `overrideData` is the typed payload of an override of this provider, or null.
    [[nodiscard]] virtual std::unique_ptr<Element> createElement(Graph &graph, const void *overrideData) const = 0;

    // Containers count their elements and overrides of it; a family member
    // goes back to its family when the last one goes.
    void hold() const { ++m_holds; }
    void release() const;

private:
    friend class FamilyBase;
    QString m_name;
    Lifetime m_lifetime;
    mutable const FamilyBase *m_family = nullptr;
    mutable int m_holds = 0;
};

// A family's identity and its live members, for invalidating them all at
// once. A member lives while some container has its element (or overrides
// it); the family drops it when the last element is disposed, and drops on
// the next turn a member that no container took up (one made only to be
// looked up, as in `container.exists(family(key))`).
class FamilyBase {
public:
    explicit FamilyBase(QString name);
    virtual ~FamilyBase();
    FamilyBase(const FamilyBase &) = delete;
    FamilyBase &operator=(const FamilyBase &) = delete;

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const std::vector<const ProviderBase *> &members() const { return m_members; }
    [[nodiscard]] std::size_t memberCount() const { return m_members.size(); }

protected:
    void addMember(const ProviderBase *member) const;
    // Deletes the member object; it is no longer used anywhere.
    virtual void dropMember(const ProviderBase *member) const = 0;

private:
    friend class ProviderBase;
    void memberUnused(const ProviderBase *member) const;
    void dropUntaken() const;

private:
    QString m_name;
    mutable std::vector<const ProviderBase *> m_members;
    // Made since the last sweep; a member leaves the list when it goes.
    mutable std::vector<const ProviderBase *> m_fresh;
    mutable bool m_sweepQueued = false;
    // Lets a queued sweep tell that the family is gone.
    std::shared_ptr<const FamilyBase *> m_self;
};

// How a dependent watches: the value, the pending result of an async value, or
// only the object (a notifier), which never rebuilds the dependent.
enum WatchMode : unsigned char { WatchValue = 1, WatchFuture = 2, WatchIdentity = 4 };
enum class RebuildReason { Refresh, Dependency };

struct ListenerNode {
    Element *element = nullptr; // null once closed or the element is gone
    bool muted = false;         // made by a build that is being replaced
    std::function<void(const void *previous, const void *next)> onChange;
    std::function<void(std::exception_ptr)> onError;
};

// What one build of an element owns. Refs hold it; `element` goes null when a
// newer build replaces it or the element is disposed.
struct BuildScope {
    Element *element = nullptr;
    Graph *graph = nullptr;
    QString providerName; // a family member may be gone before its last Ref
    std::vector<std::function<void()>> onDispose;
    std::vector<std::function<void()>> onCancel;
    std::vector<std::function<void()>> onResume;
    std::vector<std::function<void()>> onRemoved;
    std::vector<std::shared_ptr<ListenerNode>> listens;
    bool removed = false; // the element went away with this build current
    int keepAliveLinks = 0;
};

class Element {
public:
    Element(Graph &graph, const ProviderBase &provider);
    virtual ~Element();
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    [[nodiscard]] const ProviderBase &provider() const { return m_provider; }
    [[nodiscard]] Graph &graph() const { return m_graph; }
    [[nodiscard]] bool isBuilding() const { return m_building; }
    [[nodiscard]] const std::shared_ptr<BuildScope> &scope() const { return m_scope; }

    // Runs the build and stores its state without telling anyone.
    virtual void build(const std::shared_ptr<BuildScope> &scope, RebuildReason reason) = 0;
    // Tells listeners and dependents what the last build changed.
    virtual void afterBuild() = 0;
    // The element is going away: settle what still waits on it.
    virtual void disposed() {}
    // A value override: invalidation has nothing to recompute.
    [[nodiscard]] virtual bool isFixed() const { return false; }

    // Called by typed elements when their state changed. `error` set means the
    // new state is a failure (listeners' onError); `modes` says which watchers
    // must rebuild; `listeners` false skips the listener callbacks.
    void notify(const void *previous, const void *next, std::exception_ptr error, unsigned char modes,
                bool listeners = true);

private:
    friend class Graph;
    struct Edge {
        Element *element;
        unsigned char modes;
    };

    Graph &m_graph;
    const ProviderBase &m_provider;
    std::shared_ptr<BuildScope> m_scope;
    std::vector<Edge> m_dependencies; // what this watches
    std::vector<Edge> m_dependents;   // who watches this
    std::vector<std::shared_ptr<ListenerNode>> m_listeners;
    RebuildReason m_reason = RebuildReason::Refresh;
    bool m_built = false;
    bool m_dirty = false;
    bool m_building = false;
    bool m_cancelled = false;
};

} // namespace detail
} // namespace korvo

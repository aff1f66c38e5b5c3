/*
 * Gives builds their way into the graph through a shared BuildScope, whose element pointer doubles
 * as the sign that the build still counts. Calls that need the graph go through requireMounted()
 * and throw once that pointer is null, while the callback registrations accept a late call and run
 * or drop the callback. KeepAliveLink holds the scope weakly, so a link does not prolong its life.
 */
#include "core/kernel/ref.h"

#include "core/kernel/kernelerrors.h"

namespace korvo {
using namespace Qt::StringLiterals;

KeepAliveLink::KeepAliveLink(std::weak_ptr<detail::BuildScope> scope)
    : m_scope(std::move(scope))
{
}

KeepAliveLink::KeepAliveLink(KeepAliveLink &&other) noexcept
    : m_scope(std::exchange(other.m_scope, {}))
{
}

KeepAliveLink &KeepAliveLink::operator=(KeepAliveLink &&other) noexcept
{
    // Without this test a self-move would close the very link it is meant to keep.
    if (this != &other) {
        close();
        m_scope = std::exchange(other.m_scope, {});
    }
    return *this;
}

KeepAliveLink::~KeepAliveLink() { close(); }

void KeepAliveLink::close()
{
    // Emptying m_scope first makes a second close() do nothing, so one link releases its count at
    // most once.
    const auto scope = std::exchange(m_scope, {}).lock();
    // A scope without element belongs to a finished build or a gone container.
    if (scope && scope->element)
        scope->graph->releaseKeepAlive(*scope);
}

Ref::Ref(std::shared_ptr<detail::BuildScope> scope)
    : m_scope(std::move(scope))
{
}

detail::Graph &Ref::graph() const
{
    requireMounted();
    return *m_scope->graph;
}

void Ref::requireMounted() const
{
    if (!mounted()) {
        const QString name = m_scope && !m_scope->providerName.isEmpty() ? m_scope->providerName : u"a provider"_s;
        throw ProviderDisposedError(u"%1 used its ref after it was disposed or rebuilt"_s.arg(name));
    }
}

detail::Element &Ref::self() const
{
    requireMounted();
    return *m_scope->element;
}

void Ref::invalidate(const detail::ProviderBase &provider) const
{
    auto &graph = this->graph();
    if (auto *element = graph.find(provider))
        graph.invalidate(*element);
}

void Ref::invalidate(const detail::FamilyBase &family) const
{
    auto &graph = this->graph();
    // Members for which find() returns null are skipped: with three members and one element, just
    // that element is invalidated.
    for (const auto *member : family.members()) {
        if (auto *element = graph.find(*member))
            graph.invalidate(*element);
    }
}

void Ref::invalidateSelf() const { graph().invalidate(self()); }

void Ref::onDispose(std::function<void()> fn) const
{
    if (!mounted()) {
        detail::Graph::runGuarded(fn);
        return;
    }
    m_scope->onDispose.push_back(std::move(fn));
}

void Ref::onCancel(std::function<void()> fn) const
{
    if (mounted())
        m_scope->onCancel.push_back(std::move(fn));
}

void Ref::onResume(std::function<void()> fn) const
{
    if (mounted())
        m_scope->onResume.push_back(std::move(fn));
}

void Ref::onRemoved(std::function<void()> fn) const
{
    if (mounted())
        m_scope->onRemoved.push_back(std::move(fn));
    else if (m_scope && m_scope->removed)
        detail::Graph::runGuarded(fn);
}

KeepAliveLink Ref::keepAlive() const
{
    requireMounted();
    // This increment is answered by the releaseKeepAlive() call in the link's close().
    ++m_scope->keepAliveLinks;
    return KeepAliveLink(m_scope);
}

} // namespace korvo

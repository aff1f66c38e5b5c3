/*
 * Puts the public container and its listener handles over the graph, which holds the elements and
 * does the work. A Subscription reaches the graph only through its node's element, which goes null
 * when the element does, so a subscription may outlive its container.
 */
#include "core/kernel/container.h"

namespace korvo {

Subscription::Subscription(std::shared_ptr<detail::ListenerNode> node)
    : m_node(std::move(node))
{
}

Subscription::Subscription(Subscription &&other) noexcept
    : m_node(std::exchange(other.m_node, nullptr))
{
}

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        close();
        m_node = std::exchange(other.m_node, nullptr);
    }
    return *this;
}

Subscription::~Subscription() { close(); }

void Subscription::close()
{
    // Emptied before unlisten runs, so a repeated close() finds nothing to do, while the local
    // copy keeps the node alive through the call.
    const auto node = std::exchange(m_node, nullptr);
    if (node && node->element)
        node->element->graph().unlisten(node);
}

bool Subscription::isActive() const { return m_node && m_node->element; }

ProviderContainer::ProviderContainer(std::vector<Override> overrides)
    : m_graph(std::make_unique<detail::Graph>(overrides))
{
}

ProviderContainer::~ProviderContainer() = default;

void ProviderContainer::invalidate(const detail::ProviderBase &provider)
{
    // Without an element there is nothing to recompute, as the first read builds it anyway.
    if (auto *element = m_graph->find(provider))
        m_graph->invalidate(*element);
}

void ProviderContainer::invalidate(const detail::FamilyBase &family)
{
    // Members are shared between containers, so those with no element in this one are skipped.
    for (const auto *member : family.members())
        invalidate(*member);
}

bool ProviderContainer::exists(const detail::ProviderBase &provider) const { return m_graph->find(provider) != nullptr; }

void ProviderContainer::dispose() { m_graph->dispose(); }

bool ProviderContainer::isDisposed() const { return m_graph->isDisposed(); }

} // namespace korvo

/*
 * Keeps the binding between panels and cache keys in both directions, so that either can be looked
 * up from the other. record, forget and clear update all the maps together and then call announce,
 * which delivers the change on a later turn. m_order and m_keyOf hold the same panels, and a key
 * stays in m_panelsOf only while its list has a panel, which is what liveKeys relies on.
 */
#include "data/sitedata/live/panelkeyregistry.h"

#include "core/kernel/nextturn.h"

#include <QPointer>

namespace korvo {

PanelKeyRegistry::PanelKeyRegistry(QObject *parent)
    : QObject(parent)
{
}

PanelKeyRegistry::~PanelKeyRegistry() = default;

void PanelKeyRegistry::record(const QString &slug, const QString &dashboardUid, int panelId, const QString &cacheKey,
                              const QString &query)
{
    const PanelKey panel{dashboardUid, panelId, slug};
    // Updated before the early return: a new query under the same key must still be noted and end
    // a demand, though no change is announced.
    m_queryOf.insert(panel, query);
    m_queryDemanded.remove(panel);
    const auto bound = m_keyOf.constFind(panel);
    if (bound != m_keyOf.cend() && *bound == cacheKey)
        return;
    if (bound != m_keyOf.cend()) {
        // A panel moving from key A to B leaves A's list, and A goes too if that was its last
        // panel. Its place in m_order stays.
        const QString previous = *bound;
        QList<PanelKey> &panels = m_panelsOf[previous];
        panels.removeOne(panel);
        if (panels.isEmpty())
            m_panelsOf.remove(previous);
    } else {
        m_order.append(panel);
    }
    m_keyOf.insert(panel, cacheKey);
    m_panelsOf[cacheKey].append(panel);
    announce();
}

QList<PanelKey> PanelKeyRegistry::panelsFor(const QString &cacheKey) const { return m_panelsOf.value(cacheKey); }

QSet<QString> PanelKeyRegistry::liveKeys() const
{
    QSet<QString> keys;
    keys.reserve(m_panelsOf.size());
    for (auto it = m_panelsOf.cbegin(); it != m_panelsOf.cend(); ++it)
        keys.insert(it.key());
    return keys;
}

QList<PanelKey> PanelKeyRegistry::allPanels() const { return m_order; }

std::optional<QString> PanelKeyRegistry::cacheKeyFor(const PanelKey &panel) const
{
    const auto bound = m_keyOf.constFind(panel);
    if (bound == m_keyOf.cend())
        return std::nullopt;
    return *bound;
}

std::optional<QString> PanelKeyRegistry::pushKeyFor(const PanelKey &panel, const QString &query) const
{
    // An unknown panel yields an empty query here, which can equal an empty `query`; cacheKeyFor
    // then still returns nothing.
    if (m_queryDemanded.contains(panel) || m_queryOf.value(panel) != query)
        return std::nullopt;
    return cacheKeyFor(panel);
}

void PanelKeyRegistry::demandQuery(const PanelKey &panel)
{
    // Unrecorded panels are ignored: without a key no push can answer them anyway.
    if (m_keyOf.contains(panel))
        m_queryDemanded.insert(panel);
}

void PanelKeyRegistry::forget(const PanelKey &panel)
{
    m_queryOf.remove(panel);
    m_queryDemanded.remove(panel);
    const auto bound = m_keyOf.constFind(panel);
    if (bound == m_keyOf.cend())
        return;
    // Copied first, because erasing the binding invalidates `bound`.
    const QString cacheKey = *bound;
    m_keyOf.erase(bound);
    m_order.removeOne(panel);
    QList<PanelKey> &panels = m_panelsOf[cacheKey];
    panels.removeOne(panel);
    if (panels.isEmpty())
        m_panelsOf.remove(cacheKey);
    announce();
}

void PanelKeyRegistry::clear()
{
    if (m_order.isEmpty())
        return;
    m_order.clear();
    m_keyOf.clear();
    m_queryOf.clear();
    m_queryDemanded.clear();
    m_panelsOf.clear();
    announce();
}

void PanelKeyRegistry::dispose() { m_disposed = true; }

void PanelKeyRegistry::announce()
{
    if (m_disposed)
        return;
    // The registry may go before the turn comes: the context drops the call then.
    nextTurn(this, [this] {
        // Checked again because dispose may have run while the call was waiting.
        if (!m_disposed)
            Q_EMIT changed();
    });
}

} // namespace korvo

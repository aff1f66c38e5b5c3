/*
 * Keeps one entry per load key, with a flag for whether it depends on the window. begin and settle
 * edit the map and ask for an announcement, which is delayed to the next turn so that a burst of
 * edits gives one signal.
 */
#include "data/timewindow/windowedloads.h"

#include <algorithm>

namespace korvo {
using namespace Qt::StringLiterals;

WindowedLoads::WindowedLoads(QObject *parent)
    : QObject(parent)
{
}

void WindowedLoads::begin(const LoadKey &key, bool windowed)
{
    // A key already pending as windowed stays so; an unchanged entry returns without an
    // announcement. Repeated begins share one entry, so a single settle ends them all.
    const auto it = m_pending.find(key);
    if (it != m_pending.end() && it->second)
        windowed = true;
    if (it != m_pending.end() && it->second == windowed)
        return;
    m_pending.insert_or_assign(key, windowed);
    announce();
}

void WindowedLoads::settle(const LoadKey &key)
{
    if (m_pending.erase(key) > 0)
        announce();
}

bool WindowedLoads::allSettled() const
{
    return std::none_of(m_pending.begin(), m_pending.end(), [](const auto &entry) { return entry.second; });
}

bool WindowedLoads::anyUnsettled() const { return !m_pending.empty(); }

void WindowedLoads::dispose()
{
    // Also silences an announcement that is already scheduled.
    m_disposed = true;
    disconnect(this, &WindowedLoads::changed, nullptr, nullptr);
}

void WindowedLoads::announce()
{
    if (m_scheduled || m_disposed)
        return;
    m_scheduled = true;
    nextTurn(this, [this] {
        // Cleared before the signal, so a listener that begins or settles a load can schedule the
        // next announcement.
        m_scheduled = false;
        if (!m_disposed)
            Q_EMIT changed();
    });
}

const Provider<std::shared_ptr<WindowedLoads>> windowedLoadsProvider(
    u"windowedLoadsProvider"_s,
    [](Ref &ref) {
        auto loads = std::make_shared<WindowedLoads>();
        // The weak pointer keeps this callback from prolonging the object's life.
        ref.onDispose([weak = std::weak_ptr<WindowedLoads>(loads)] {
            if (const auto live = weak.lock())
                live->dispose();
        });
        return loads;
    },
    KeepAlive);

} // namespace korvo

#include "moc_windowedloads.cpp"

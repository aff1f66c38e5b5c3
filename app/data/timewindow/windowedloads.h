#pragma once
// The loads in flight, app-wide. The live edge waits until no load that
// depends on the window is pending; the freshness state shows loading while
// any load is. Changes are announced at most once per turn.

#include "core/kernel/providers.h"
#include "data/timewindow/loadkey.h"

#include <QObject>

#include <map>
#include <memory>

namespace korvo {

class WindowedLoads final : public QObject {
    Q_OBJECT
public:
    explicit WindowedLoads(QObject *parent = nullptr);

    // Records a load in flight; a windowed entry never becomes non-windowed.
    void begin(const LoadKey &key, bool windowed = true);
    void settle(const LoadKey &key);
    // No pending load depends on the window.
    [[nodiscard]] bool allSettled() const;
    // Some load, windowed or not, is pending.
    [[nodiscard]] bool anyUnsettled() const;
    // Stops the announcements and lets go of the listeners.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void announce();

    std::map<LoadKey, bool> m_pending;
    bool m_scheduled = false;
    bool m_disposed = false;
};

// The one WindowedLoads of the container; disposed with it.
extern const Provider<std::shared_ptr<WindowedLoads>> windowedLoadsProvider;

} // namespace korvo

#pragma once

#include "design_system/motion/ambientmotionledger.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>

class QQuickItem;

namespace korvo::ds {

class AmbientMotionScope;
class KorvoMotionSettings;
class WindowTickerMode;

// The protocol every looping component follows: it wants a loop while its own
// condition holds, animations are not disabled and the item is shown in a
// window that can be seen (WindowTickerMode); it then
// asks the ledger of the nearest ambient-motion scope for a slot and runs only
// while granted (or freely, with no scope above it). Owned by the item.
class AmbientLoop final : public QObject {
    Q_OBJECT
public:
    AmbientLoop(QQuickItem *owner, AmbientPriority priority);
    ~AmbientLoop() override;

    // The component's own condition (an unacknowledged alarm, a live feed...).
    void setCondition(bool condition);
    // Re-reads the motion settings, visibility and scope; call when the item
    // joins a window or its parents change.
    void refresh();

    [[nodiscard]] bool wanted() const;
    [[nodiscard]] bool running() const;
    [[nodiscard]] AmbientHandle *handle() const;

Q_SIGNALS:
    void runningChanged(bool running);

private:
    void sync();
    void dropHandle();
    void watchDependencies();
    void watchWindow();
    [[nodiscard]] bool computeWanted() const;
    void updateRunning();

    QPointer<QQuickItem> m_owner;
    AmbientPriority m_priority;
    bool m_condition = false;
    bool m_lastWanted = false;
    bool m_running = false;
    std::shared_ptr<AmbientHandle> m_handle;
    QPointer<KorvoMotionSettings> m_settings;
    QPointer<AmbientMotionScope> m_scope;
    QMetaObject::Connection m_settingsConnection;
    QMetaObject::Connection m_scopeConnection;
    QPointer<WindowTickerMode> m_tickerMode;
    QMetaObject::Connection m_tickerConnection;
};

} // namespace korvo::ds

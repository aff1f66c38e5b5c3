/*
 * Decides whether one item's looping animation runs. Changes in the condition, visibility, window,
 * motion settings or scope lead to sync, which compares what is wanted with the handle held and
 * takes or returns a ledger slot. Both sync and the handle's grant signal end in updateRunning,
 * the one place that changes m_running and emits runningChanged.
 */
#include "design_system/motion/ambientloop.h"

#include "design_system/motion/ambientmotionscope.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/motion/windowtickermode.h"

#include <QQuickItem>

namespace korvo::ds {

AmbientLoop::AmbientLoop(QQuickItem *owner, AmbientPriority priority)
    : QObject(owner)
    , m_owner(owner)
    , m_priority(priority)
{
    connect(owner, &QQuickItem::visibleChanged, this, &AmbientLoop::sync);
    connect(owner, &QQuickItem::windowChanged, this, [this] {
        watchWindow();
        sync();
    });
    // No sync is needed yet: m_condition starts false, so nothing can be wanted.
    watchDependencies();
}

// Gives the slot back, so that a waiting loop can be granted it.
AmbientLoop::~AmbientLoop() { dropHandle(); }

void AmbientLoop::setCondition(bool condition)
{
    if (m_condition == condition) {
        return;
    }
    m_condition = condition;
    sync();
}

void AmbientLoop::refresh()
{
    watchDependencies();
    sync();
}

bool AmbientLoop::wanted() const { return m_lastWanted; }

bool AmbientLoop::running() const { return m_running; }

AmbientHandle *AmbientLoop::handle() const { return m_handle.get(); }

void AmbientLoop::watchWindow()
{
    auto *mode = WindowTickerMode::of(m_owner ? m_owner->window() : nullptr);
    // Reconnecting only when the object differs keeps repeated calls from stacking up connections
    // to the same signal.
    if (mode != m_tickerMode) {
        disconnect(m_tickerConnection);
        m_tickerMode = mode;
        if (mode) {
            m_tickerConnection = connect(mode, &WindowTickerMode::enabledChanged, this, &AmbientLoop::sync);
        }
    }
}

void AmbientLoop::watchDependencies()
{
    watchWindow();
    auto *settings = KorvoMotionSettings::of(m_owner);
    if (settings != m_settings) {
        disconnect(m_settingsConnection);
        m_settings = settings;
        if (settings) {
            m_settingsConnection =
                connect(settings, &KorvoMotionSettings::disableAnimationsChanged, this, &AmbientLoop::sync);
        }
    }
    auto *scope = AmbientMotionScope::nearest(m_owner);
    if (scope != m_scope) {
        disconnect(m_scopeConnection);
        m_scope = scope;
        if (scope) {
            m_scopeConnection = connect(scope, &AmbientMotionScope::ledgerChanged, this, &AmbientLoop::sync);
        }
    }
}

bool AmbientLoop::computeWanted() const
{
    // Missing objects count differently: without settings animations are enabled, but without a
    // ticker mode the item is not shown.
    const bool disabled = m_settings && m_settings->disableAnimations();
    // A hidden item stands for a muted ticker (an inactive route or tab); a
    // window that cannot be seen mutes every ticker in it.
    const bool shown = m_owner && m_owner->isVisible() && m_tickerMode && m_tickerMode->enabled();
    return m_condition && !disabled && shown;
}

void AmbientLoop::sync()
{
    const bool wanted = computeWanted();
    const bool holds = m_handle != nullptr;
    // Wanting a loop without holding a handle passes this test on each sync, so a ledger that
    // turns up later is still asked.
    if (wanted != m_lastWanted || holds != wanted) {
        m_lastWanted = wanted;
        dropHandle();
        if (wanted) {
            if (auto *ledger = m_scope ? m_scope->ledger() : nullptr) {
                m_handle = ledger->acquire(m_priority);
                // acquire may have granted the slot before this connection exists, so
                // updateRunning below reads granted() directly instead of waiting for the signal.
                connect(m_handle.get(), &AmbientHandle::grantedChanged, this, &AmbientLoop::updateRunning);
            }
        }
    }
    updateRunning();
}

void AmbientLoop::dropHandle()
{
    if (!m_handle) {
        return;
    }
    // Releasing makes the ledger regrant, which can run other listeners. m_handle is therefore
    // emptied and the signal cut first, so nothing that happens during release sees a half-dropped
    // handle here.
    auto handle = std::move(m_handle);
    m_handle.reset();
    disconnect(handle.get(), nullptr, this, nullptr);
    handle->release();
}

void AmbientLoop::updateRunning()
{
    // Without a handle there was no ledger to ask, and the loop runs freely. With one it must be
    // granted: a wanted loop whose handle is refused stays stopped until grantedChanged leads back
    // here.
    const bool running = m_lastWanted && (!m_handle || m_handle->granted());
    if (running != m_running) {
        m_running = running;
        Q_EMIT runningChanged(running);
    }
}

} // namespace korvo::ds

#include "moc_ambientloop.cpp"

#include "design_system/motion/framescheduler.h"

#include <QQuickWindow>

namespace korvo::ds {

namespace {
void runAll(std::vector<std::function<void()>> &callbacks)
{
    auto pending = std::move(callbacks);
    callbacks.clear();
    for (auto &fn : pending) {
        fn();
    }
}
} // namespace

void ManualFrameScheduler::beginFrame() { m_inFrame = true; }

void ManualFrameScheduler::endFrame()
{
    m_inFrame = false;
    runAll(m_callbacks);
}

bool ManualFrameScheduler::inFrame() const { return m_inFrame; }

void ManualFrameScheduler::addEndOfFrameCallback(std::function<void()> fn) { m_callbacks.push_back(std::move(fn)); }

WindowFrameScheduler::WindowFrameScheduler(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    if (window) {
        // afterAnimating is emitted on the GUI thread at the start of every frame.
        connect(window, &QQuickWindow::afterAnimating, this, &WindowFrameScheduler::frameStarted,
                Qt::DirectConnection);
    }
}

QQuickWindow *WindowFrameScheduler::window() const { return m_window; }

bool WindowFrameScheduler::inFrame() const { return m_inFrame; }

void WindowFrameScheduler::addEndOfFrameCallback(std::function<void()> fn)
{
    m_callbacks.push_back(std::move(fn));
    if (!m_inFrame) {
        // Registered outside a frame: run on the next turn of the event loop.
        QMetaObject::invokeMethod(this, &WindowFrameScheduler::frameEnded, Qt::QueuedConnection);
    }
}

void WindowFrameScheduler::frameStarted()
{
    if (m_inFrame) {
        return;
    }
    m_inFrame = true;
    // Polish and sync run synchronously after this signal; a queued call runs
    // once the frame's work on this thread is done.
    QMetaObject::invokeMethod(this, &WindowFrameScheduler::frameEnded, Qt::QueuedConnection);
}

void WindowFrameScheduler::frameEnded()
{
    m_inFrame = false;
    runAll(m_callbacks);
}

} // namespace korvo::ds

#include "moc_framescheduler.cpp"

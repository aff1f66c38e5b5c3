#include "uidispatcher.h"

#include <QCoreApplication>
#include <QObject>

#include <atomic>
#include <memory>

namespace korvo::host {

namespace {

class UiTaskEvent final : public QEvent {
public:
    explicit UiTaskEvent(UiTask task) : QEvent(UiTaskMessage), m_task(std::move(task)) {}
    void run()
    {
        if (m_task)
            m_task();
    }

private:
    UiTask m_task;
};

// Owns nothing but its place in the UI thread: tasks arrive as events.
class UiDispatcher final : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == UiTaskMessage) {
            static_cast<UiTaskEvent *>(e)->run();
            return true;
        }
        return QObject::event(e);
    }
};

// Lives until the process ends; never destroyed explicitly.
std::atomic<UiDispatcher *> g_dispatcher{nullptr};

} // namespace

void CreateUiDispatcher()
{
    if (g_dispatcher.load())
        return;
    g_dispatcher.store(new UiDispatcher);
}

void PostToUi(UiTask &&task)
{
    UiTask taken = std::move(task);
    task = nullptr;
    UiDispatcher *dispatcher = g_dispatcher.load();
    if (!dispatcher || !QCoreApplication::instance())
        return; // destroyed unrun
    // postEvent takes the event and deletes it, run or not.
    QCoreApplication::postEvent(dispatcher, new UiTaskEvent(std::move(taken)));
}

} // namespace korvo::host

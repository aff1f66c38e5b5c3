#include "features/site_ops/ui/commandresultlandingmodel.h"

#include "core/kernel/async.h"
#include "features/site_ops/ui/siteopsmodals.h"
#include "routing/location.h"

#include <QQuickWindow>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

CommandResultLandingModel::CommandResultLandingModel(QObject *parent)
    : ViewModel(parent)
{
}

void CommandResultLandingModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT inputsChanged();
}

void CommandResultLandingModel::setRunId(const QString &runId)
{
    if (runId == m_runId)
        return;
    m_runId = runId;
    Q_EMIT inputsChanged();
    if (isAttached())
        maybeOpen();
}

void CommandResultLandingModel::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT inputsChanged();
}

void CommandResultLandingModel::setRouter(QObject *router)
{
    if (router == m_router)
        return;
    m_router = router;
    Q_EMIT inputsChanged();
}

void CommandResultLandingModel::attached()
{
    maybeOpen();
}

void CommandResultLandingModel::maybeOpen()
{
    if (m_runId.isEmpty() || m_lastOpened == m_runId)
        return;
    m_lastOpened = m_runId;
    const QString runId = m_runId;
    QPointer<CommandResultLandingModel> self(this);
    afterNextFrame([self, runId] {
        if (self)
            fireAndForget(self->open(runId), u"commandLanding"_s);
    });
}

// After the window has drawn its next frame; without a window, on the next turn.
void CommandResultLandingModel::afterNextFrame(std::function<void()> fn)
{
    QQuickWindow *window = m_view ? m_view->window() : nullptr;
    if (!window) {
        QTimer::singleShot(0, this, std::move(fn));
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(window, &QQuickWindow::frameSwapped, this, [connection, fn = std::move(fn)] {
        QObject::disconnect(*connection);
        fn();
    }, Qt::QueuedConnection);
    window->update();
}

QCoro::Task<> CommandResultLandingModel::open(QString runId)
{
    QPointer<CommandResultLandingModel> self(this);
    const std::shared_ptr<const SiteOpsModals> modals = container().read(siteOpsModalsProvider);
    auto sheet = modals->runSheet(m_view, runId, m_slug, std::nullopt, QList<CommandStep>());
    co_await sheet;
    if (!self || !m_router)
        co_return;
    const routing::ParsedLocation location = routing::parseLocation(m_router->property("location").toString());
    // Only while the location still names this run: a user who moved on is left alone.
    if (location.path == u"/"_s && location.value(u"commandRun") == runId)
        QMetaObject::invokeMethod(m_router, "go", Q_ARG(QString, u"/"_s), Q_ARG(QString, QString()));
}

} // namespace korvo

#include "moc_commandresultlandingmodel.cpp"

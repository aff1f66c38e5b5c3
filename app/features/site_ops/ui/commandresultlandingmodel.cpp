#include "features/site_ops/ui/commandresultlandingmodel.h"

#include "core/config/configproviders.h"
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
    if (isAttached())
        maybeOpen();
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
    // The run's site chosen after this landing was made.
    listen(currentClientIdProvider, [this](const std::optional<QString> &) { maybeOpen(); });
}

void CommandResultLandingModel::maybeOpen()
{
    if (m_runId.isEmpty() || m_lastOpened == m_runId)
        return;
    // A run reaches the overview with its site chosen first: a landing of
    // another site (a page still showing the site before) leaves it to the
    // landing of the run's site.
    const std::optional<QString> chosen = container().read(currentClientIdProvider);
    if (chosen && *chosen != m_slug)
        return;
    m_lastOpened = m_runId;
    const QString runId = m_runId;
    QPointer<CommandResultLandingModel> self(this);
    afterNextFrame([self, runId] {
        if (self)
            self->openIfShown(runId);
    });
}

// After the window has drawn its next frame; without a view, on the next
// turn. A view not in a window yet (its page still being placed) waits for
// one: a sheet opens only over a window.
void CommandResultLandingModel::afterNextFrame(std::function<void()> fn)
{
    if (!m_view) {
        QTimer::singleShot(0, this, std::move(fn));
        return;
    }
    QQuickWindow *window = m_view->window();
    if (!window) {
        auto placed = std::make_shared<QMetaObject::Connection>();
        *placed = connect(m_view, &QQuickItem::windowChanged, this,
                          [this, placed, fn = std::move(fn)](QQuickWindow *shown) {
                              if (!shown)
                                  return;
                              QObject::disconnect(*placed);
                              afterNextFrame(fn);
                          });
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(window, &QQuickWindow::frameSwapped, this, [connection, fn = std::move(fn)] {
        QObject::disconnect(*connection);
        fn();
    }, Qt::QueuedConnection);
    window->update();
}

// A landing taken out of its window after the frame (its page replaced) is
// no longer shown and opens nothing; one not placed yet waits for a window.
void CommandResultLandingModel::openIfShown(const QString &runId)
{
    if (!m_view)
        fireAndForget(open(runId), u"commandLanding"_s);
    else if (m_view->window() && m_view->isVisible())
        fireAndForget(open(runId), u"commandLanding"_s);
    else if (!m_view->window())
        afterNextFrame([self = QPointer<CommandResultLandingModel>(this), runId] {
            if (self)
                self->openIfShown(runId);
        });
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

/*
 * Lets C++ coroutines wait for a modal to close. Each show helper has an opener make the route,
 * and awaitModalRoute() suspends on it through RouteAwaiter until the route emits finished(). The
 * confirm, time and date helpers then convert the closing value to their own type, while the
 * others pass it on unchanged.
 */
#include "modalhelpers.h"

#include "modallog.h"
#include "modalopeners.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <coroutine>

namespace korvo::modal {

namespace {

// Waits for a route's finished(). QCoro's signal awaiter resumes through a
// queued call on the sender, which is lost when the route finishes from its
// destructor; this one keeps the result and resumes through the application.
class RouteAwaiter
{
public:
    explicit RouteAwaiter(QPointer<KorvoModalRoute> route)
        : m_route(std::move(route))
    {
    }

    // A null route counts as ready too: the coroutine does not suspend, and await_resume() gives
    // nothing.
    [[nodiscard]] bool await_ready() const noexcept { return !m_route || m_route->isFinished(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        // Makes await_resume() use the value stored by the handler, since the route may be gone by
        // the time the coroutine goes on.
        m_waited = true;
        m_connection = QObject::connect(m_route.data(), &KorvoModalRoute::finished, QCoreApplication::instance(),
                                        [this, waiting](const QVariant &value, bool hasValue) {
                                            // One resume per wait: resuming the handle again after
                                            // the coroutine has moved on would be undefined
                                            // behaviour.
                                            QObject::disconnect(m_connection);
                                            // Without a value m_result stays empty, which keeps a
                                            // dismissal apart from closing with a null QVariant.
                                            if (hasValue)
                                                m_result = value;
                                            QMetaObject::invokeMethod(
                                                QCoreApplication::instance(), [waiting] { waiting.resume(); },
                                                Qt::QueuedConnection);
                                        });
    }

    std::optional<QVariant> await_resume() const
    {
        if (!m_waited && m_route) // finished before we waited
            return m_route->result();
        return m_result;
    }

private:
    QPointer<KorvoModalRoute> m_route;
    QMetaObject::Connection m_connection;
    std::optional<QVariant> m_result;
    bool m_waited = false;
};

} // namespace

QCoro::Task<std::optional<QVariant>> awaitModalRoute(QPointer<KorvoModalRoute> route)
{
    // A route always finishes, at the latest when it is destroyed.
    co_return co_await RouteAwaiter(std::move(route));
}

// A plain function, not a coroutine: the modal is already open when the task is returned, and the
// raw pointers are never stored in a coroutine frame.
QCoro::Task<std::optional<QVariant>> showAdaptiveModal(QQuickItem *context, QQmlComponent *builder,
                                                       QVariantMap properties)
{
    return awaitModalRoute(openAdaptiveModal(context, builder, properties));
}

QCoro::Task<std::optional<QVariant>> showSheetFile(QPointer<QQuickItem> context, QUrl url, QVariantMap properties)
{
    QQmlEngine *engine = context ? qmlEngine(context.data()) : nullptr;
    if (!engine) {
        qCWarning(lcModal) << "no QML engine to show" << url;
        co_return std::nullopt;
    }
    // Lives until the sheet closes, so the objects it made keep their type.
    QQmlComponent content(engine, url, QQmlComponent::PreferSynchronous);
    if (content.isError()) {
        qCWarning(lcModal).noquote() << content.errorString();
        co_return std::nullopt;
    }
    // Awaited here instead of returning the task, because `content` is a local of this coroutine
    // and would otherwise be destroyed while the sheet is still open.
    std::optional<QVariant> result = co_await showAdaptiveModal(context.data(), &content, std::move(properties));
    co_return result;
}

QCoro::Task<std::optional<QVariant>> showKorvoDialog(QQuickItem *context, QQmlComponent *builder,
                                                     QVariantMap properties)
{
    return awaitModalRoute(openKorvoDialog(context, builder, properties));
}

QCoro::Task<std::optional<QVariant>> showKorvoGeneralDialog(QQuickItem *context, QQmlComponent *pageBuilder,
                                                            QQmlComponent *transitionBuilder)
{
    return awaitModalRoute(openKorvoGeneralDialog(context, pageBuilder, transitionBuilder));
}

QCoro::Task<bool> showKorvoConfirm(QQuickItem *context, KorvoConfirmSpec spec)
{
    const std::optional<QVariant> result = co_await awaitModalRoute(openKorvoConfirm(context, spec));
    // A dismissal leaves the optional empty and so reads as false, just like a closing value that
    // converts to false.
    co_return result && result->toBool();
}

QCoro::Task<std::optional<QTime>> showKorvoTimePicker(QQuickItem *context, QString helpText, QTime initialTime)
{
    const std::optional<QVariant> result = co_await awaitModalRoute(openKorvoTimePicker(context, helpText, initialTime));
    // canConvert() looks at the type of the stored value, not at its content; a dismissal or an
    // unsuitable type gives nothing.
    if (!result || !result->canConvert<QTime>())
        co_return std::nullopt;
    co_return result->toTime();
}

QCoro::Task<std::optional<QDate>> showKorvoDatePicker(QQuickItem *context, QDateTime firstDate, QString helpText,
                                                      QDateTime initialDate, QDateTime lastDate)
{
    const std::optional<QVariant> result =
        co_await awaitModalRoute(openKorvoDatePicker(context, firstDate, helpText, initialDate, lastDate));
    // The same rule as for the time picker, with QDate as the target type.
    if (!result || !result->canConvert<QDate>())
        co_return std::nullopt;
    co_return result->toDate();
}

} // namespace korvo::modal

/*
 * Routes errors that would otherwise escape the UI into reportError. QML engine warnings are
 * sorted into toolkit notices, which are logged, and script errors, which are reported.
 * GuardedMessenger wraps the callbacks it passes to the inner messenger, so what they throw is
 * caught here.
 */
#include "entry/uierrorhooks.h"

#include "core/errors/reporterror.h"
#include "core/log/applog.h"

#include <QQmlEngine>

namespace korvo {

bool isToolkitWarning(const QQmlError &error)
{
    // A QML type's own notice names its type first ("QML ToolTip: ..."); a
    // script error names its kind ("TypeError: ...").
    return (error.messageType() != QtWarningMsg && error.messageType() != QtCriticalMsg)
        || error.description().startsWith(QLatin1String("QML "));
}

void reportQmlErrors(const QList<QQmlError> &errors, AppLog *log)
{
    // Without a log a toolkit notice is dropped; it does not become an error report.
    for (const QQmlError &error : errors) {
        if (isToolkitWarning(error)) {
            if (log)
                log->warning(QString::fromLatin1(qmlErrorContext), error.toString());
            continue;
        }
        reportError(std::make_exception_ptr(QmlError(error.toString().toStdString())),
                    QString::fromLatin1(qmlErrorContext));
    }
}

void installUiErrorHooks(QQmlEngine &engine, std::weak_ptr<AppLog> log)
{
    // Warnings go to the hook, not (also) to the console.
    engine.setOutputWarningsToStandardError(false);
    // The engine is also the connection's context, so the hook ends with it. The locked pointer
    // lasts until the whole call returns, which keeps the log alive meanwhile; a log already gone
    // arrives as null.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                     [log = std::move(log)](const QList<QQmlError> &errors) { reportQmlErrors(errors, log.lock().get()); });
}

namespace {
template<class Fn>
void guarded(Fn &&fn)
{
    try {
        fn();
    } catch (...) {
        reportError(std::current_exception(), QStringLiteral("platform"), captureStackTrace());
    }
}
} // namespace

void GuardedMessenger::send(const std::string &channel, channel::Bytes message, Reply reply)
{
    // The inner messenger gets a callback even when the caller gave none, hence the check before
    // calling it.
    m_inner->send(channel, std::move(message), [reply = std::move(reply)](std::optional<channel::Bytes> answer) {
        if (reply)
            guarded([&] { reply(std::move(answer)); });
    });
}

void GuardedMessenger::setHandler(const std::string &channel, Handler handler)
{
    // Wrapping an empty handler would make it look set, so it is passed on empty.
    if (!handler) {
        m_inner->setHandler(channel, {});
        return;
    }
    m_inner->setHandler(channel, [handler = std::move(handler)](channel::Bytes message, Reply reply) {
        guarded([&] { handler(std::move(message), reply); });
    });
}

} // namespace korvo

#pragma once
// The uncaught-error paths of the UI: errors while the QML engine builds,
// lays out or paints ("qml"), and errors that escape a handler of a message
// from the host ("platform"). Both go to reportError; the app keeps running.
// The toolkit's own warnings are log records, not error reports.

#include <korvo/channel/messenger.h>

#include <QList>
#include <QQmlError>

#include <memory>
#include <stdexcept>

class QQmlEngine;

namespace korvo {

class AppLog;

// The context word of errors reported by the QML engine.
inline constexpr char qmlErrorContext[] = "qml";

struct QmlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `log` takes the toolkit's own warnings.
void installUiErrorHooks(QQmlEngine &engine, std::weak_ptr<AppLog> log);
// Whether `error` is a QML type's notice ("QML ToolTip: ...") or below a
// warning, rather than an error of the screen's code.
[[nodiscard]] bool isToolkitWarning(const QQmlError &error);
// Reports each error of the screen's code once with the "qml" context word;
// toolkit warnings become warning records of `log` (when given) instead.
void reportQmlErrors(const QList<QQmlError> &errors, AppLog *log);

// Wraps a messenger so that an exception escaping a handler of an incoming
// message, or a reply callback, is reported with "platform" and handled.
class GuardedMessenger final : public channel::BinaryMessenger {
public:
    explicit GuardedMessenger(std::unique_ptr<channel::BinaryMessenger> inner) : m_inner(std::move(inner)) {}
    void send(const std::string &channel, channel::Bytes message, Reply reply) override;
    void setHandler(const std::string &channel, Handler handler) override;

private:
    std::unique_ptr<channel::BinaryMessenger> m_inner;
};

} // namespace korvo

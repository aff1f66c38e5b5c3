/*
 * Gathers log entries from the level methods, handle() and add() into one path, append(), which
 * completes each record, scrubs it, stores it in the bounded history and passes it on. Signals are
 * emitted before and after each change to the list, so a view can follow it step by step. The
 * observer comes last and sees the finished record. Titles for keyed records come from the table
 * filled by registerKey().
 */
#include "core/log/applog.h"

#include "core/log/secretscrubber.h"

#include "core/errors/reporterror.h"
#include "core/log/logerrortrackingobserver.h"

namespace korvo {
using namespace Qt::StringLiterals;

AppLog::AppLog(std::unique_ptr<LogObserver> observer, Clock clock, QObject *parent)
    : QObject(parent)
    , m_observer(std::move(observer))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

AppLog::~AppLog() = default;

void AppLog::addLevel(LogLevel level, const QString &title, const QString &message, std::exception_ptr error,
                      const std::optional<StackTrace> &stack)
{
    LogRecord record;
    record.level = level;
    record.title = title;
    record.message = message;
    // Without an error the three error fields keep their defaults, and append() leaves them alone
    // as well.
    if (error) {
        record.error = std::move(error);
        record.errorType = errorTypeName(record.error);
        record.errorMessage = describeError(record.error);
    }
    record.stack = stack;
    add(std::move(record));
}

void AppLog::critical(const QString &message, std::exception_ptr error, const std::optional<StackTrace> &stack)
{
    addLevel(LogLevel::Critical, {}, message, std::move(error), stack);
}
void AppLog::error(const QString &message, std::exception_ptr error, const std::optional<StackTrace> &stack)
{
    addLevel(LogLevel::Error, {}, message, std::move(error), stack);
}
void AppLog::warning(const QString &message, std::exception_ptr error, const std::optional<StackTrace> &stack)
{
    addLevel(LogLevel::Warning, {}, message, std::move(error), stack);
}
void AppLog::info(const QString &message) { addLevel(LogLevel::Info, {}, message, {}, {}); }
void AppLog::debug(const QString &message) { addLevel(LogLevel::Debug, {}, message, {}, {}); }
void AppLog::verbose(const QString &message) { addLevel(LogLevel::Verbose, {}, message, {}, {}); }

void AppLog::critical(const QString &title, const QString &message) { addLevel(LogLevel::Critical, title, message, {}, {}); }
void AppLog::error(const QString &title, const QString &message) { addLevel(LogLevel::Error, title, message, {}, {}); }
void AppLog::warning(const QString &title, const QString &message) { addLevel(LogLevel::Warning, title, message, {}, {}); }
void AppLog::warning(const QString &title, const QString &message, std::exception_ptr error)
{
    addLevel(LogLevel::Warning, title, message, std::move(error), {});
}
void AppLog::info(const QString &title, const QString &message) { addLevel(LogLevel::Info, title, message, {}, {}); }
void AppLog::debug(const QString &title, const QString &message) { addLevel(LogLevel::Debug, title, message, {}, {}); }
void AppLog::verbose(const QString &title, const QString &message) { addLevel(LogLevel::Verbose, title, message, {}, {}); }

void AppLog::handle(std::exception_ptr error, const QString &message, const std::optional<StackTrace> &stack)
{
    LogRecord record;
    record.level = LogLevel::Error;
    record.key = u"error"_s;
    record.title = u"error"_s;
    record.message = message;
    // Type and description are read before the pointer is moved into the record; after the move,
    // error would be null.
    record.errorType = errorTypeName(error);
    record.errorMessage = describeError(error);
    record.error = std::move(error);
    record.stack = stack;
    append(std::move(record), true);
}

void AppLog::add(LogRecord record) { append(std::move(record), false); }

// The order matters: fields are filled in, then scrubbed, then the record is stored, so listeners,
// history and observer get the same text. handledError only selects which observer method is
// called.
void AppLog::append(LogRecord record, bool handledError)
{
    if (!record.time.isValid())
        record.time = m_clock();
    // Covers records given to add() with just an exception. An errorType that is already set keeps
    // the caller's description too.
    if (record.error && record.errorType.isEmpty()) {
        record.errorType = errorTypeName(record.error);
        record.errorMessage = describeError(record.error);
    }
    // Records stay on the device but reach field reports and the log viewer:
    // no token, password or credential header is ever kept in one.
    record.message = scrubSecrets(record.message);
    // Has to follow the block above, which may just have filled errorMessage from the exception.
    record.errorMessage = scrubSecrets(record.errorMessage);
    if (record.title.isEmpty()) {
        // The key wins over the level: a record with an unregistered key is titled with the key
        // itself, even if it has a level.
        if (!record.key.isEmpty())
            record.title = titleFor(record.key);
        else if (record.level)
            record.title = logLevelName(record.level);
        else
            record.title = u"log"_s;
    }

    if (m_records.size() >= historyLimit) {
        // Makes room for the new record before it is added: at 1000 records the excess is 1000 -
        // 1000 + 1 = 1, so the list is back at 1000 after the append.
        const int excess = int(m_records.size() - historyLimit + 1);
        Q_EMIT aboutToRemoveOldest(excess);
        m_records.remove(0, excess);
        Q_EMIT oldestRemoved(excess);
    }
    Q_EMIT aboutToAppend();
    m_records.append(std::move(record));
    // A copy: a listener that logs may grow the list under a reference.
    const LogRecord added = m_records.constLast();
    Q_EMIT appended(added);

    // The record is already stored and announced here, so having no observer, or one that throws,
    // costs neither the history nor its listeners anything.
    if (!m_observer)
        return;
    // Forwarding is best effort: a failing observer must not fail the caller.
    try {
        if (handledError)
            m_observer->onHandledError(added);
        else
            m_observer->onRecord(added);
    } catch (...) {
    }
}

void AppLog::registerKey(const QString &key, const QString &title)
{
    // The first registration wins, which keeps m_keys free of duplicates and in order of
    // registration.
    if (key.isEmpty() || m_titles.contains(key))
        return;
    m_keys.append(key);
    m_titles.insert(key, title.isEmpty() ? key : title);
}

// Falls back to the key, so an unregistered key still gives a usable title.
QString AppLog::titleFor(const QString &key) const { return m_titles.value(key, key); }

void AppLog::clear()
{
    // An empty log emits no signals, so listeners are not told of a removal of zero records.
    if (m_records.isEmpty())
        return;
    // Taken before clearing, because oldestRemoved() must report the same number after the list is
    // empty.
    const int count = int(m_records.size());
    Q_EMIT aboutToRemoveOldest(count);
    m_records.clear();
    Q_EMIT oldestRemoved(count);
}

std::shared_ptr<AppLog> buildAppLog(ErrorTrackingSink &tracking)
{
    // No parent is passed: the shared pointer owns the log, and a QObject parent would delete it a
    // second time.
    return std::make_shared<AppLog>(std::make_unique<LogErrorTrackingObserver>(tracking));
}

} // namespace korvo

#include "moc_applog.cpp"

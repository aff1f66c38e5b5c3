#pragma once
// The in-app log: a bounded in-memory history that the developer log viewer
// and field reports read, with one observer that forwards every entry to
// error tracking. Lives on the UI thread for the whole run.

#include "core/log/logrecord.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace korvo {

class ErrorTrackingSink;

// Told synchronously about each entry. Plain records and handled errors are
// told apart because error tracking treats them differently.
class LogObserver {
public:
    virtual ~LogObserver() = default;
    virtual void onRecord(const LogRecord &record) = 0;
    virtual void onHandledError(const LogRecord &record) = 0;
};

class AppLog final : public QObject {
    Q_OBJECT
public:
    static constexpr int historyLimit = 1000;
    using Clock = std::function<QDateTime()>;

    // `clock` gives the local time of new records (the system clock when empty).
    explicit AppLog(std::unique_ptr<LogObserver> observer = {}, Clock clock = {}, QObject *parent = nullptr);
    ~AppLog() override;

    void critical(const QString &message, std::exception_ptr error = {}, const std::optional<StackTrace> &stack = {});
    void error(const QString &message, std::exception_ptr error = {}, const std::optional<StackTrace> &stack = {});
    void warning(const QString &message, std::exception_ptr error = {}, const std::optional<StackTrace> &stack = {});
    void info(const QString &message);
    void debug(const QString &message);
    void verbose(const QString &message);
    // Titled forms: the title replaces the level name in the record's title.
    void critical(const QString &title, const QString &message);
    void error(const QString &title, const QString &message);
    void warning(const QString &title, const QString &message);
    // A titled warning about a caught error.
    void warning(const QString &title, const QString &message, std::exception_ptr error);
    void info(const QString &title, const QString &message);
    void debug(const QString &title, const QString &message);
    void verbose(const QString &title, const QString &message);

    // Records a caught error at level error; the observer sees it as a handled
    // error (an error-tracking event), not as a plain record.
    void handle(std::exception_ptr error, const QString &message = {}, const std::optional<StackTrace> &stack = {});

    // Adds a prepared record. An invalid time becomes now; an empty title
    // comes from the key's registered title, else the level name, else "log".
    void add(LogRecord record);

    // Title table of entry kinds. Registering a known key again changes nothing.
    void registerKey(const QString &key, const QString &title = {});
    [[nodiscard]] QStringList registeredKeys() const { return m_keys; }
    [[nodiscard]] QString titleFor(const QString &key) const;

    // Oldest first.
    [[nodiscard]] const QList<LogRecord> &history() const { return m_records; }
    [[nodiscard]] qsizetype size() const { return m_records.size(); }
    void clear();

Q_SIGNALS:
    // Around the removal of the `count` oldest records (a full history, or clear()).
    void aboutToRemoveOldest(int count);
    void oldestRemoved(int count);
    void aboutToAppend();
    void appended(const korvo::LogRecord &record);

private:
    void append(LogRecord record, bool handledError);
    void addLevel(LogLevel level, const QString &title, const QString &message, std::exception_ptr error,
                  const std::optional<StackTrace> &stack);

    std::unique_ptr<LogObserver> m_observer;
    Clock m_clock;
    QList<LogRecord> m_records;
    QStringList m_keys;
    QHash<QString, QString> m_titles;
};

// The application's log: the history limit above and a
// LogErrorTrackingObserver that forwards to `tracking`, which must outlive it.
[[nodiscard]] std::shared_ptr<AppLog> buildAppLog(ErrorTrackingSink &tracking);

} // namespace korvo

#pragma once
// The members a screen marks busy while a flow for them runs: user names
// under the site or partner team the flow started in (each mark counted), so
// one flow ending never clears another flow's mark, and a mark never lands on
// a same-named member of another site the screen shows later. Rows bind to
// `usernames`, the marks of the shown `scope` (a busy row takes no tap and no
// focus).

#include <QObject>
#include <QPointer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class BusyMembers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList usernames READ usernames NOTIFY changed)
public:
    explicit BusyMembers(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] QStringList usernames() const;
    Q_INVOKABLE [[nodiscard]] bool isBusy(const QString &username) const
    {
        return m_busy.contains(key(m_scope, username));
    }
    // The site slug or partner id whose marks the screen shows.
    void setScope(const QString &scope);
    // One more flow holds `username` of `scope` busy.
    void mark(const QString &scope, const QString &username);
    // That flow has ended; the mark goes with the last one.
    void clear(const QString &scope, const QString &username);

Q_SIGNALS:
    void changed();

private:
    static QString key(const QString &scope, const QString &username) { return scope + QChar(0) + username; }

    QString m_scope;
    QHash<QString, int> m_busy;
};

// Holds a member busy for the life of a write; the mark goes however the
// write ends, also when a failure propagates.
class BusyMark {
public:
    BusyMark(QPointer<BusyMembers> busy, QString scope, QString username)
        : m_busy(std::move(busy))
        , m_scope(std::move(scope))
        , m_username(std::move(username))
    {
        if (m_busy)
            m_busy->mark(m_scope, m_username);
    }
    ~BusyMark()
    {
        if (m_busy)
            m_busy->clear(m_scope, m_username);
    }
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;

private:
    QPointer<BusyMembers> m_busy;
    QString m_scope;
    QString m_username;
};

} // namespace korvo

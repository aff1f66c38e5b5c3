#pragma once
// The members a screen marks busy while a flow for them runs: a set of user
// names (each mark counted), so one flow ending never clears another flow's
// mark. Rows bind
// to `usernames` (a busy row takes no tap and no focus).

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
    Q_INVOKABLE [[nodiscard]] bool isBusy(const QString &username) const { return m_busy.contains(username); }
    // One more flow holds `username` busy.
    void mark(const QString &username);
    // That flow has ended; the mark goes with the last one.
    void clear(const QString &username);

Q_SIGNALS:
    void changed();

private:
    QHash<QString, int> m_busy;
};

// Holds a member busy for the life of a write; the mark goes however the
// write ends, also when a failure propagates.
class BusyMark {
public:
    BusyMark(QPointer<BusyMembers> busy, QString username)
        : m_busy(std::move(busy))
        , m_username(std::move(username))
    {
        if (m_busy)
            m_busy->mark(m_username);
    }
    ~BusyMark()
    {
        if (m_busy)
            m_busy->clear(m_username);
    }
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;

private:
    QPointer<BusyMembers> m_busy;
    QString m_username;
};

} // namespace korvo

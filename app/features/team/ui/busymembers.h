#pragma once
// The members a screen marks busy while a flow for them runs: a set of user
// names (each mark counted), so one flow ending never clears another flow's
// mark. Rows bind
// to `usernames` (a busy row takes no tap and no focus).

#include <QObject>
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

} // namespace korvo

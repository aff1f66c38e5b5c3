#pragma once
// Collects the warnings (and worse) that Qt logs while it lives, so a test
// can fail on a broken binding instead of letting it scroll by.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace korvo::testing {

class WarningLog {
public:
    WarningLog();
    ~WarningLog();
    WarningLog(const WarningLog &) = delete;
    WarningLog &operator=(const WarningLog &) = delete;

    [[nodiscard]] QStringList all() const { return m_messages; }
    // The ones that name a file of a QML module (qrc:/...).
    [[nodiscard]] QStringList fromQml() const;

private:
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
    WarningLog *m_outer = nullptr;
    QStringList m_messages;
};

} // namespace korvo::testing

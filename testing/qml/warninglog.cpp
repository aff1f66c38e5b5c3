/*
 * Only the newest live log, held in current, takes messages; each destructor restores the handler
 * and log that were there before it, so nested logs must end in reverse order of their creation.
 */
#include "qml/warninglog.h"

using namespace Qt::StringLiterals;

namespace korvo::testing {

namespace {
WarningLog *current = nullptr;
} // namespace

WarningLog::WarningLog()
    : m_outer(current)
{
    current = this;
    m_previous = qInstallMessageHandler(&WarningLog::collect);
}

WarningLog::~WarningLog()
{
    qInstallMessageHandler(m_previous);
    current = m_outer;
}

QStringList WarningLog::fromQml() const
{
    QStringList out;
    for (const QString &message : m_messages) {
        if (message.contains(u"qrc:/"_s))
            out.append(message);
    }
    return out;
}

void WarningLog::collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings and anything worse are kept; debug and info are dropped.
    if (current && type != QtDebugMsg && type != QtInfoMsg)
        current->m_messages.append(message);
}

} // namespace korvo::testing

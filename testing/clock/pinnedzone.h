#pragma once
// Pins the process's local zone for one test: a zone with summer time, an
// hour east of UTC in winter, so local days and UTC days differ near midnight.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtGlobal>

#include <ctime>

namespace korvo::testing {

class PinnedZone {
public:
    explicit PinnedZone(const char *zone = "CET-1CEST,M3.5.0,M10.5.0/3")
        : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~PinnedZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    PinnedZone(const PinnedZone &) = delete;
    PinnedZone &operator=(const PinnedZone &) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

inline QDateTime localAt(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

} // namespace korvo::testing

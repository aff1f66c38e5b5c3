/*
 * Compares times as calendar dates in the local zone and writes the day names used by the dividers
 * and the verdict. Each day helper goes through localDay first, so an invalid time becomes an
 * invalid date there.
 */
#include "features/alerts/state/alertdays.h"

#include <array>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QDate localDay(const QDateTime &t)
{
    return t.toLocalTime().date();
}

} // namespace

bool isKnownTime(const QDateTime &t)
{
    return t.isValid() && t.toMSecsSinceEpoch() > 0;
}

bool isSameLocalDay(const QDateTime &a, const QDateTime &b)
{
    return localDay(a) == localDay(b);
}

bool isYesterday(const QDateTime &t, const QDateTime &now)
{
    const QDate day = localDay(t);
    // Without the validity check two invalid times would match, since a null date less one day is
    // still null. Dates are compared, not hours: 23:59 is yesterday at 00:01.
    return day.isValid() && day == localDay(now).addDays(-1);
}

QString alertDayName(const QDateTime &t)
{
    static const std::array<QString, 7> weekdays{u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s,
                                                 u"Fri"_s, u"Sat"_s, u"Sun"_s};
    static const std::array<QString, 12> months{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                                u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    const QDate day = localDay(t);
    if (!day.isValid())
        return {};
    // Qt counts weekdays from Monday = 1 and months from 1, hence the minus one: Tuesday is 2 and
    // reads index 1.
    return weekdays.at(static_cast<size_t>(day.dayOfWeek() - 1)) + u' '
        + months.at(static_cast<size_t>(day.month() - 1)) + u' ' + QString::number(day.day());
}

std::optional<QString> alertDayDivider(const QDateTime &t, const QDateTime &now)
{
    if (isSameLocalDay(t, now))
        return std::nullopt;
    if (isYesterday(t, now))
        return u"Yesterday · "_s + alertDayName(t);
    return alertDayName(t);
}

} // namespace korvo

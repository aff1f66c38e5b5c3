/*
 * Turns a timestamp text into a UTC instant in stages: the pattern fixes its shape, then date,
 * offset and time are checked in turn. Each stage gives none on failure, so the number conversions
 * only see digits of a known length.
 */
#include "domain/entities/wireinstant.h"

#include "core/json/lenientjson.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace korvo {

std::optional<QDateTime> parseWireInstant(const QJsonValue &value)
{
    const std::optional<QString> trimmed = jsonNonBlankText(value);
    if (!trimmed)
        return std::nullopt;
    const QString &text = *trimmed;
    // Groups are read by number below: 7 is the seconds, 9 the fraction's digits, 10 the zone. A
    // group added in front of them shifts these, and an optional one that did not match reads as
    // empty.
    static const QRegularExpression pattern(
        uR"(^(\d{4})-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])[T ]([01]\d|2[0-3]):([0-5]\d)(:([0-5]\d)(\.(\d{1,9}))?)?(Z|z|[+-]\d{2}:?\d{2})?$)"_s);
    // \d must match ASCII digits only, as the backend writes them.
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() > 0x7f)
            return std::nullopt;
    }
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    const QDate date(year, month, day);
    // The pattern allows day 30 in every month, so 2023-02-30 gets this far and is stopped here.
    if (!date.isValid() || date.year() != year || date.month() != month || date.day() != day)
        return std::nullopt;

    int offsetSeconds = 0;
    const QString zone = m.captured(10);
    if (!zone.isEmpty() && zone != u"Z"_s && zone != u"z"_s) {
        // Without the colon both spellings read alike: "-05:30" becomes "0530", which is 330
        // minutes or -19800 seconds.
        QString digits = zone.mid(1);
        digits.remove(u':');
        const int hours = digits.left(2).toInt();
        const int minutes = digits.mid(2).toInt();
        // The limit is on the total, so +14:00 passes and +14:01 does not.
        if (minutes > 59 || hours * 60 + minutes > 14 * 60)
            return std::nullopt;
        offsetSeconds = (hours * 60 + minutes) * 60 * (zone.startsWith(u'-') ? -1 : 1);
    }

    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(7).isEmpty() ? 0 : m.captured(7).toInt();
    // QDateTime keeps milliseconds: the fraction's first three digits.
    const QString fraction = m.captured(9);
    // The added zeros give a short fraction its place value: "5" becomes 500 ms. A longer one is
    // cut, not rounded: "1239" gives 123.
    const int millis = fraction.isEmpty() ? 0 : (fraction + u"00"_s).left(3).toInt();
    const QTime time(hour, minute, second, millis);
    if (!time.isValid())
        return std::nullopt;
    QDateTime instant(date, time, Qt::OffsetFromUTC, offsetSeconds);
    if (!instant.isValid())
        return std::nullopt;
    return instant.toUTC();
}

} // namespace korvo

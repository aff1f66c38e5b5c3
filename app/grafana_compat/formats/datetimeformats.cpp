// The date-time units: epoch milliseconds read in UTC or the device's zone and
// written with the service's moment-style patterns.
#include "grafana_compat/formats/jsnumber.h"
#include "grafana_compat/formats/valueformats_detail.h"

#include "core/config/platformswitches.h"

#include <QDateTime>
#include <QVarLengthArray>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::valueformats_detail {

namespace {

constexpr qint64 dtMsPerDay = 86400000;

// Days since 1970-01-01 to a proleptic Gregorian date with ECMAScript years
// (H. Hinnant's civil_from_days).
void dtCivilFromDays(qint64 days, CivilTime &time)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    time.year = static_cast<qint64>(yearOfEra) + era * 400 + (time.month <= 2 ? 1 : 0);
}

CivilTime dtFromWallMs(qint64 ms)
{
    qint64 days = ms / dtMsPerDay;
    qint64 inDay = ms % dtMsPerDay;
    if (inDay < 0) {
        inDay += dtMsPerDay;
        --days;
    }
    CivilTime time;
    dtCivilFromDays(days, time);
    time.hour = static_cast<int>(inDay / 3600000);
    time.minute = static_cast<int>(inDay / 60000 % 60);
    time.second = static_cast<int>(inDay / 1000 % 60);
    time.millisecond = static_cast<int>(inDay % 1000);
    return time;
}

using DtBuffer = QVarLengthArray<char16_t, 64>;

void dtAppendPadded(DtBuffer &out, qint64 number, int width)
{
    if (number < 0) {
        out.append(u'-');
        number = -number;
    }
    char16_t digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    for (int i = n; i < width; ++i)
        out.append(u'0');
    while (n > 0)
        out.append(digits[--n]);
}

void dtAppendLatin1(DtBuffer &out, const char *text)
{
    while (*text)
        out.append(static_cast<char16_t>(*text++));
}

QString dtToString(const DtBuffer &buffer)
{
    return QString(reinterpret_cast<const QChar *>(buffer.constData()), buffer.size());
}

bool dtStartsWith(QStringView text, qsizetype at, QStringView token)
{
    return text.size() - at >= token.size() && text.sliced(at, token.size()) == token;
}

FormattedValue dtFormat(const std::optional<QString> &timeZone, double value, QStringView pattern)
{
    const std::optional<CivilTime> time = inZone(timeZone, value);
    if (!time) // not a date: shown as the number it is rather than failing
        return FormattedValue{{}, {}, jsNumberToString(value)};
    return FormattedValue{{}, {}, formatMoment(*time, pattern)};
}

} // namespace

std::optional<CivilTime> inZone(const std::optional<QString> &timeZone, double value)
{
    bool utc = false;
    if (timeZone && !timeZone->isEmpty() && *timeZone != u"browser") {
        if (*timeZone != u"utc")
            throw UnsupportedOperationError("Time zone \"" + timeZone->toStdString()
                                            + "\" is not supported: only \"utc\" and \"browser\" (the device zone) are.");
        utc = true;
    }
    if (!std::isfinite(value) || std::fabs(value) > maxEpochMs)
        return std::nullopt;
    qint64 ms = static_cast<qint64>(std::trunc(value));
    if (!utc)
        ms += qint64(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc()) * 1000;
    return dtFromWallMs(ms);
}

TwelveHour twelveHour(int hour)
{
    const int h = hour % 12;
    return TwelveHour{h == 0 ? 12 : h, hour >= 12};
}

QString formatMoment(const CivilTime &time, QStringView pattern)
{
    DtBuffer out;
    const TwelveHour twelve = twelveHour(time.hour);
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (dtStartsWith(pattern, i, u"YYYY")) {
            dtAppendPadded(out, time.year, 4);
            i += 4;
        } else if (dtStartsWith(pattern, i, u"SSS")) {
            dtAppendPadded(out, time.millisecond, 3);
            i += 3;
        } else if (dtStartsWith(pattern, i, u"MM")) {
            dtAppendPadded(out, time.month, 2);
            i += 2;
        } else if (dtStartsWith(pattern, i, u"DD")) {
            dtAppendPadded(out, time.day, 2);
            i += 2;
        } else if (dtStartsWith(pattern, i, u"HH")) {
            dtAppendPadded(out, time.hour, 2);
            i += 2;
        } else if (dtStartsWith(pattern, i, u"hh")) {
            dtAppendPadded(out, twelve.hour, 2);
            i += 2;
        } else if (dtStartsWith(pattern, i, u"mm")) {
            dtAppendPadded(out, time.minute, 2);
            i += 2;
        } else if (dtStartsWith(pattern, i, u"ss")) {
            dtAppendPadded(out, time.second, 2);
            i += 2;
        } else if (pattern[i] == u'h') {
            dtAppendPadded(out, twelve.hour, 1);
            ++i;
        } else if (pattern[i] == u'A') {
            dtAppendLatin1(out, twelve.afternoon ? "PM" : "AM");
            ++i;
        } else if (pattern[i] == u'a') {
            dtAppendLatin1(out, twelve.afternoon ? "pm" : "am");
            ++i;
        } else {
            out.append(pattern[i].unicode());
            ++i;
        }
    }
    return dtToString(out);
}

QString formatLocal(const CivilTime &time)
{
    DtBuffer out;
    const TwelveHour twelve = twelveHour(time.hour);
    dtAppendPadded(out, time.month, 2);
    out.append(u'/');
    dtAppendPadded(out, time.day, 2);
    out.append(u'/');
    dtAppendPadded(out, time.year, 4);
    dtAppendLatin1(out, ", ");
    dtAppendPadded(out, twelve.hour, 2);
    out.append(u':');
    dtAppendPadded(out, time.minute, 2);
    out.append(u':');
    dtAppendPadded(out, time.second, 2);
    out.append(u'\u202F');
    dtAppendLatin1(out, twelve.afternoon ? "PM" : "AM");
    return dtToString(out);
}

ValueFormatter toDateTimeValueFormatter(const QString &pattern)
{
    return [pattern](double value, const FormatOptions &options) {
        return dtFormat(options.timeZone, value, pattern);
    };
}

FormattedValue dateTimeAsSystem(double value, const FormatOptions &options)
{
    return dtFormat(options.timeZone, value,
                    options.showMs ? QStringView(u"YYYY-MM-DD HH:mm:ss.SSS") : QStringView(u"YYYY-MM-DD HH:mm:ss"));
}

FormattedValue dateTimeAsLocal(double value, const FormatOptions &options)
{
    const std::optional<CivilTime> time = inZone(options.timeZone, value);
    if (!time)
        return FormattedValue{{}, {}, jsNumberToString(value)};
    return FormattedValue{{}, {}, formatLocal(*time)};
}

} // namespace korvo::valueformats_detail

// The date-time units: epoch milliseconds read in UTC or the device's zone and
// written with the service's moment-style patterns.
#include "grafana_compat/formats/jsnumber.h"
#include "grafana_compat/formats/valueformats_detail.h"

#include "core/config/platformswitches.h"

#include <QDateTime>

#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo::valueformats_detail {

namespace {

constexpr qint64 dtMsPerDay = 86400000;

// Days since 1970-01-01 to a proleptic Gregorian date with ECMAScript years
// (H. Hinnant's civil_from_days).
void dtCivilFromDays(qint64 days, CivilTime &time)
{
    // Shifts day 0 to 0000-03-01, so that a leap day falls at the end of the counted year. Day 0
    // of the epoch becomes 719468: era 4, day 135080 of the era, year 369, day 306 of the year,
    // month index 10, which comes out as 1970-01-01.
    days += 719468;
    // Rounds the era down for negative days too, which keeps dayOfEra in 0..146096 and the
    // unsigned arithmetic below valid.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close the year counted from March, so they belong to the next calendar
    // year.
    time.year = static_cast<qint64>(yearOfEra) + era * 400 + (time.month <= 2 ? 1 : 0);
}

CivilTime dtFromWallMs(qint64 ms)
{
    qint64 days = ms / dtMsPerDay;
    qint64 inDay = ms % dtMsPerDay;
    // Division truncates toward zero, so a time before 1970 borrows a day: -1 ms gives day -1 and
    // 86399999 ms, read as 1969-12-31 23:59:59.999.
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

// Writes a date text straight into the result's characters.
class DtWriter {
public:
    // m_out and m_begin point into m_text's own buffer, so m_text has to stay declared before
    // them: members are initialised in declaration order.
    explicit DtWriter(qsizetype capacity)
        : m_text(capacity, Qt::Uninitialized)
        , m_out(reinterpret_cast<char16_t *>(m_text.data()))
        , m_begin(m_out)
    {
    }

    // Nothing checks the end of the buffer here or in the other writing methods; the capacity
    // given to the constructor must cover the whole text.
    void put(char16_t c) { *m_out++ = c; }

    void latin1(const char *text)
    {
        while (*text)
            *m_out++ = static_cast<char16_t>(*text++);
    }

    // At least `width` digits, zero-padded; a minus sign before them.
    void padded(qint64 number, int width)
    {
        // The sign is not counted in the width: -5 at width 4 gives "-0005".
        if (number < 0) {
            put(u'-');
            number = -number;
        }
        char16_t digits[24];
        int n = 0;
        // Collects the digits lowest first and writes them back in reverse; the do-while makes
        // zero yield one digit.
        do {
            digits[n++] = static_cast<char16_t>(u'0' + number % 10);
            number /= 10;
        } while (number > 0);
        for (int i = n; i < width; ++i)
            put(u'0');
        while (n > 0)
            put(digits[--n]);
    }

    // Cuts the unwritten tail off and moves the string out, so this is the writer's last call.
    QString take()
    {
        m_text.truncate(m_out - m_begin);
        return std::move(m_text);
    }

private:
    QString m_text;
    char16_t *m_out;
    char16_t *m_begin;
};

// The longest year text ("-271821") and the two-letter marks against their
// one-letter tokens.
qsizetype dtCapacity(qsizetype patternSize)
{
    // A lone "A", "a" or "h" can grow to two characters, and YYYY to seven for the years inZone
    // yields; doubling the pattern covers both.
    return 2 * patternSize + 8;
}

// The device zone's offset from UTC at an instant, in seconds.
qint64 dtLocalOffsetSeconds(qint64 ms)
{
#if defined(Q_OS_LINUX)
    // The C library's zone data directly: QDateTime's local time costs
    // microseconds per call (Qt 6.4), and so does tzset(), which looks at the
    // zone file each time; once a second is enough to follow a zone change.
    static std::atomic<qint64> lastZoneCheck{std::numeric_limits<qint64>::min()};
    timespec clock{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &clock); // a few nanoseconds; ms precision is plenty
    const qint64 now = qint64(clock.tv_sec) * 1000 + clock.tv_nsec / 1000000;
    const qint64 last = lastZoneCheck.load(std::memory_order_relaxed);
    // The minimum marks "not checked yet" and is tested first, because subtracting it from now
    // would overflow. Relaxed order is enough as the stamp guards no other data; two threads may
    // at worst both call tzset().
    if (last == std::numeric_limits<qint64>::min() || now - last >= 1000) {
        lastZoneCheck.store(now, std::memory_order_relaxed);
        ::tzset();
    }
    // Rounds down to whole seconds on both sides of the epoch: -1 ms gives -1, -1000 gives -1 and
    // -1001 gives -2.
    const time_t seconds = static_cast<time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    tm parts{};
    // When the C library can't break the time down, the offset counts as zero and the instant
    // reads as UTC.
    if (!::localtime_r(&seconds, &parts))
        return 0;
    return parts.tm_gmtoff;
#else
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc();
#endif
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
    // The zone is checked before the value, so an unsupported zone throws even for NaN or an
    // out-of-range number.
    bool utc = false;
    if (timeZone && !timeZone->isEmpty() && *timeZone != u"browser") {
        if (*timeZone != u"utc")
            throw UnsupportedOperationError("Time zone \"" + timeZone->toStdString()
                                            + "\" is not supported: only \"utc\" and \"browser\" (the device zone) are.");
        utc = true;
    }
    // Must come before the cast below: converting NaN or a double outside qint64's range to an
    // integer is undefined.
    if (!std::isfinite(value) || std::fabs(value) > maxEpochMs)
        return std::nullopt;
    qint64 ms = static_cast<qint64>(std::trunc(value));
    // Shifts the instant by the zone's offset so that plain UTC arithmetic reads the wall clock:
    // at +3600 seconds, instant 0 becomes 3600000 and reads 01:00.
    if (!utc)
        ms += dtLocalOffsetSeconds(ms) * 1000;
    return dtFromWallMs(ms);
}

// Hour 0 gives 12 in the morning, 12 gives 12 in the afternoon and 13 gives 1.
TwelveHour twelveHour(int hour)
{
    const int h = hour % 12;
    return TwelveHour{h == 0 ? 12 : h, hour >= 12};
}

// Scans left to right and takes one token at a time, with no way to escape a letter. In March
// "MMM" gives "03M", and the "a" of a word is replaced as well.
QString formatMoment(const CivilTime &time, QStringView pattern)
{
    const qsizetype size = pattern.size();
    DtWriter out(dtCapacity(size));
    const TwelveHour twelve = twelveHour(time.hour);
    // Whether `count` copies of the character at i start at i.
    const auto run = [&](qsizetype i, qsizetype count) {
        // The length test comes first, so the loop below can't index past the pattern.
        if (size - i < count)
            return false;
        for (qsizetype k = 1; k < count; ++k) {
            if (pattern[i + k] != pattern[i])
                return false;
        }
        return true;
    };
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = pattern[i].unicode();
        // Stays 0 when no token matches; the character is then copied below, which also guarantees
        // that the loop moves on.
        qsizetype used = 0;
        switch (c) {
        case u'Y':
            if (run(i, 4)) {
                out.padded(time.year, 4);
                used = 4;
            }
            break;
        case u'S':
            if (run(i, 3)) {
                out.padded(time.millisecond, 3);
                used = 3;
            }
            break;
        case u'M':
        case u'D':
        case u'H':
        case u'm':
        case u's':
            if (run(i, 2)) {
                const int field = c == u'M' ? time.month
                    : c == u'D'             ? time.day
                    : c == u'H'             ? time.hour
                    : c == u'm'             ? time.minute
                                            : time.second;
                out.padded(field, 2);
                used = 2;
            }
            break;
        case u'h':
            // The token's length doubles as the width: at three o'clock "hh" gives "03" and "h"
            // gives "3".
            used = run(i, 2) ? 2 : 1;
            out.padded(twelve.hour, static_cast<int>(used));
            break;
        case u'A':
            out.latin1(twelve.afternoon ? "PM" : "AM");
            used = 1;
            break;
        case u'a':
            out.latin1(twelve.afternoon ? "pm" : "am");
            used = 1;
            break;
        default:
            break;
        }
        if (used == 0) {
            out.put(c);
            used = 1;
        }
        i += used;
    }
    return out.take();
}

QString formatLocal(const CivilTime &time)
{
    // The longest text for a date from inZone has 26 characters, with the year "-271821".
    DtWriter out(32);
    const TwelveHour twelve = twelveHour(time.hour);
    out.padded(time.month, 2);
    out.put(u'/');
    out.padded(time.day, 2);
    out.put(u'/');
    out.padded(time.year, 4);
    out.latin1(", ");
    out.padded(twelve.hour, 2);
    out.put(u':');
    out.padded(time.minute, 2);
    out.put(u':');
    out.padded(time.second, 2);
    out.put(u'\u202F');
    out.latin1(twelve.afternoon ? "PM" : "AM");
    return out.take();
}

ValueFormatter toDateTimeValueFormatter(const QString &pattern)
{
    // The pattern is captured by value, so the formatter can outlive the caller's string.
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
    // Falls back to the number's text, as dtFormat does.
    if (!time)
        return FormattedValue{{}, {}, jsNumberToString(value)};
    return FormattedValue{{}, {}, formatLocal(*time)};
}

} // namespace korvo::valueformats_detail

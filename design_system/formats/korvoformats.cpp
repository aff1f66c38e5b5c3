/*
 * Builds the short English texts for clock times, ages, durations and stamps. The public overloads
 * with and without a zone share one helper each, which takes a zone pointer where null means the
 * device's local time. Times are converted to that zone before their fields are read, while ages
 * come from the difference between two instants and do not depend on it.
 */
#include "design_system/formats/korvoformats.h"

#include <array>

using namespace Qt::StringLiterals;

namespace korvo::ds {

QString KorvoFormats::separator() { return u" \u00B7 "_s; }

QString KorvoFormats::joinAnd(const QStringList &items)
{
    // value(0) gives an empty string for an empty list and the item itself for a single one; three
    // items give "a, b and c".
    if (items.size() <= 1)
        return items.value(0);
    return items.sliced(0, items.size() - 1).join(u", "_s) + u" and "_s + items.last();
}

namespace {

// Local time of the device, or of the given zone.
QDateTime inZone(const QDateTime &t, const QTimeZone *zone)
{
    return zone ? t.toTimeZone(*zone) : t.toLocalTime();
}

QString clockIn(const QDateTime &t, const QTimeZone *zone)
{
    return KorvoFormats::wallClockFields(inZone(t, zone));
}

QString sinceIn(const QDateTime &start, const QDateTime &now, const QTimeZone *zone)
{
    // A start later than now counts as zero seconds and reads "<1 min".
    return u"Since "_s + clockIn(start, zone) + KorvoFormats::separator()
        + KorvoFormats::durationWord(KorvoFormats::between(start, now));
}

QString pairIn(const QDateTime &time, const QDateTime &now, const QTimeZone *zone)
{
    return clockIn(time, zone) + KorvoFormats::separator()
        + KorvoFormats::relativeAgo(KorvoFormats::between(time, now));
}

QString ackIn(const std::optional<QDateTime> &at, const std::optional<QString> &name, const QTimeZone *zone)
{
    // Only the presence of the name is tested, so a name that is set but empty still takes the
    // "Acked by" form.
    if (!name) {
        return at ? u"Acknowledged"_s + KorvoFormats::separator() + clockIn(*at, zone) : u"Acknowledged"_s;
    }
    QString text = u"Acked by "_s + *name;
    if (at) {
        text += KorvoFormats::separator() + clockIn(*at, zone);
    }
    return text;
}

// Leaves out what now makes obvious. Against 4 March 2025, a time that day reads "11:05 AM", the
// day before "Mar 3, 11:05 AM", and one in 2024 "Mar 3, 2024, 11:05 AM". Without now the year is
// shown.
QString stampIn(const QDateTime &time, const std::optional<QDateTime> &now, const QTimeZone *zone)
{
    static const std::array<QString, 12> months = {u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                                   u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    const QDateTime t = inZone(time, zone);
    const QString clock = KorvoFormats::wallClockFields(t);
    const QDate day = t.date();
    std::optional<QDate> today;
    if (now) {
        // Both dates must be taken in the same zone, or a time near midnight could land on the
        // wrong side of today.
        today = inZone(*now, zone).date();
    }
    if (today && *today == day) {
        return clock;
    }
    // Needs a valid time: month() is 0 for an invalid date, and at() throws on the resulting
    // index.
    QString text = months.at(static_cast<std::size_t>(day.month() - 1)) + u' ' + QString::number(day.day());
    if (today && today->year() == day.year()) {
        return text + u", "_s + clock;
    }
    return text + u", "_s + QString::number(day.year()) + u", "_s + clock;
}

} // namespace

QString KorvoFormats::wallClockFields(const QDateTime &t)
{
    const QTime time = t.time();
    const int hour = time.hour();
    // Maps 0 to 12, 12 to 12 and 14 to 2, so midnight and noon both show as 12.
    const int hour12 = (hour + 11) % 12 + 1;
    return QString::number(hour12) + u':' + QString::number(time.minute()).rightJustified(2, u'0')
        + (hour >= 12 ? u" PM"_s : u" AM"_s);
}

QString KorvoFormats::clockTime(const QDateTime &t) { return clockIn(t, nullptr); }
QString KorvoFormats::clockTime(const QDateTime &t, const QTimeZone &zone) { return clockIn(t, &zone); }

// The count is in microseconds. Negative durations, such as those from a clock running behind,
// become 0.
qint64 KorvoFormats::wholeSeconds(Duration d)
{
    const qint64 s = d.count() / 1'000'000; // C++ division truncates toward zero
    return s < 0 ? 0 : s;
}

KorvoFormats::Duration KorvoFormats::between(const QDateTime &from, const QDateTime &to)
{
    // QDateTime keeps milliseconds.
    return std::chrono::milliseconds(from.msecsTo(to));
}

// Rounds down to the largest whole unit: 75 s is "1m ago", 10800 s "3h ago", 86399 s still "23h
// ago" and 86400 s "1d ago".
QString KorvoFormats::relativeAgo(Duration d)
{
    const qint64 s = wholeSeconds(d);
    if (s < 60) {
        return QString::number(s) + u"s ago"_s;
    }
    if (s < 3600) {
        return QString::number(s / 60) + u"m ago"_s;
    }
    if (s >= 86400) {
        return QString::number(s / 86400) + u"d ago"_s;
    }
    return QString::number(s / 3600) + u"h ago"_s;
}

// Uses the same limits as relativeAgo() but does not count seconds below a minute.
QString KorvoFormats::durationWord(Duration d)
{
    const qint64 s = wholeSeconds(d);
    if (s < 60) {
        return u"<1 min"_s;
    }
    if (s < 3600) {
        return QString::number(s / 60) + u" min"_s;
    }
    if (s >= 86400) {
        return QString::number(s / 86400) + u" d"_s;
    }
    return QString::number(s / 3600) + u" h"_s;
}

QString KorvoFormats::sinceLine(const QDateTime &start, const QDateTime &now) { return sinceIn(start, now, nullptr); }
QString KorvoFormats::sinceLine(const QDateTime &start, const QDateTime &now, const QTimeZone &zone)
{
    return sinceIn(start, now, &zone);
}

QString KorvoFormats::timePair(const QDateTime &time, const QDateTime &now) { return pairIn(time, now, nullptr); }
QString KorvoFormats::timePair(const QDateTime &time, const QDateTime &now, const QTimeZone &zone)
{
    return pairIn(time, now, &zone);
}

QString KorvoFormats::ackAttribution(const std::optional<QDateTime> &at, const std::optional<QString> &name)
{
    return ackIn(at, name, nullptr);
}
QString KorvoFormats::ackAttribution(const std::optional<QDateTime> &at, const std::optional<QString> &name,
                                     const QTimeZone &zone)
{
    return ackIn(at, name, &zone);
}

QString KorvoFormats::stampShort(const QDateTime &time, const std::optional<QDateTime> &now)
{
    return stampIn(time, now, nullptr);
}
QString KorvoFormats::stampShort(const QDateTime &time, const std::optional<QDateTime> &now, const QTimeZone &zone)
{
    return stampIn(time, now, &zone);
}

// Keeps one decimal, so 4 reads "4.0". The hyphen is replaced by the true minus sign U+2212; the
// 'f' format has no exponent, so at most one can occur.
QString KorvoFormats::number(double x)
{
    QString text = QString::number(x, 'f', 1);
    const qsizetype minus = text.indexOf(u'-');
    if (minus >= 0) {
        text[minus] = QChar(0x2212);
    }
    return text;
}

} // namespace korvo::ds

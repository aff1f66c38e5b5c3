/*
 * Builds JSON text by hand for field reports and reads JSON values back leniently. On the writing
 * side ObjectWriter collects finished "key":value pieces and joins them in call order; arrays and
 * nested objects are made as text first and go in through raw(). On the reading side a value of
 * the wrong type becomes an empty, none or epoch result instead of an error. Times pass through
 * isoUtc and parseIso, which carry the microseconds that QDateTime cannot hold in a separate
 * number.
 */
#include "features/field_report/data/reportjson.h"

#include "core/network/jsontext.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo::reportjson {

namespace {

// Qt's reader drops a raw U+FEFF at the start of a string, so it goes escaped
// and every text reads back equal.
QByteArray stringJson(QStringView text)
{
    QByteArray out = jsonString(text);
    if (text.contains(QChar(0xfeff)))
        out.replace("\xEF\xBB\xBF", "\\ufeff");
    return out;
}

} // namespace

// The other writers end up here. The value goes in unchanged, so it must be valid JSON already,
// and a key used twice is written twice.
ObjectWriter &ObjectWriter::raw(QStringView key, const QByteArray &json)
{
    m_members.append(stringJson(key) + ':' + json);
    return *this;
}

ObjectWriter &ObjectWriter::text(QStringView key, const QString &value) { return raw(key, stringJson(value)); }

// No value is written as null, so the key stays in the object; a present but empty text is written
// as "".
ObjectWriter &ObjectWriter::text(QStringView key, const std::optional<QString> &value)
{
    return value ? text(key, *value) : null(key);
}

ObjectWriter &ObjectWriter::integer(QStringView key, qint64 value) { return raw(key, QByteArray::number(value)); }

ObjectWriter &ObjectWriter::integer(QStringView key, const std::optional<qint64> &value)
{
    return value ? integer(key, *value) : null(key);
}

ObjectWriter &ObjectWriter::real(QStringView key, double value) { return raw(key, realText(value)); }

ObjectWriter &ObjectWriter::real(QStringView key, const std::optional<double> &value)
{
    return value ? real(key, *value) : null(key);
}

ObjectWriter &ObjectWriter::flag(QStringView key, bool value) { return raw(key, value ? "true" : "false"); }

ObjectWriter &ObjectWriter::null(QStringView key) { return raw(key, "null"); }

QByteArray ObjectWriter::text() const { return '{' + m_members.join(',') + '}'; }

QByteArray array(const QByteArrayList &items) { return '[' + items.join(',') + ']'; }

QByteArray textArray(const QStringList &items)
{
    QByteArrayList out;
    out.reserve(items.size());
    for (const QString &item : items)
        out.append(stringJson(item));
    return array(out);
}

// QMap iterates in key order, so equal maps give the same text.
QByteArray textObject(const QMap<QString, QString> &entries)
{
    ObjectWriter out;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        out.text(it.key(), it.value());
    return out.text();
}

QByteArray realText(double value)
{
    if (!std::isfinite(value))
        return "null";
    // The shortest digits that read back as the same double. 1200 comes out as "1200" and gets
    // ".0" below; 0.1 and exponent forms such as 1e+30 already read as reals and stay as they are.
    QByteArray out = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    if (!out.contains('.') && !out.contains('e'))
        out += ".0";
    return out;
}

QString isoUtc(const QDateTime &time, int extraMicros)
{
    // The extra digits follow the milliseconds directly: .123 with 45 extra microseconds ends in
    // ".123045Z". A value outside 1 to 999 adds nothing.
    QString out = time.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
    if (extraMicros > 0 && extraMicros < 1000)
        out += u"%1"_s.arg(extraMicros, 3, 10, QChar(u'0'));
    return out + u'Z';
}

std::optional<IsoTime> parseIso(const QString &input)
{
    // Qt reads at most milliseconds, so the fraction is taken apart here.
    static const QRegularExpression shape(
        uR"(^\s*([+-]?\d{4,6}-?\d{2}-?\d{2})(?:[T ](\d{2}(?::?\d{2}(?::?\d{2})?)?)(?:[.,](\d+))?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?\s*$)"_s);
    const QRegularExpressionMatch m = shape.match(input);
    if (!m.hasMatch())
        return std::nullopt;
    QString date = m.captured(1);
    // Qt::ISODate needs the dashes, so "20240131" becomes "2024-01-31" first.
    if (date.size() == 8 && !date.contains(u'-'))
        date = date.left(4) + u'-' + date.mid(4, 2) + u'-' + date.mid(6);
    QString clock = m.captured(2);
    // The clock is brought to HH:mm:ss in steps: none means midnight, "0930" becomes "09:30" and
    // then "09:30:00", and "09" gains ":00" twice.
    if (clock.isEmpty())
        clock = u"00:00:00"_s;
    else if (!clock.contains(u':') && clock.size() >= 4)
        clock = clock.left(2) + u':' + clock.mid(2, 2) + (clock.size() == 6 ? u':' + clock.mid(4) : QString());
    if (clock.size() == 2)
        clock += u":00"_s;
    if (clock.size() == 5)
        clock += u":00"_s;
    // The pattern checks only the shape. A 30 February or a 24:00:00 gets this far and is refused
    // here.
    const QDate d = QDate::fromString(date, Qt::ISODate);
    const QTime t = QTime::fromString(clock, u"HH:mm:ss"_s);
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    // Padded with zeros and cut, not rounded, to six digits: "5" gives 500000 microseconds,
    // "1234567" gives 123456.
    const QString fraction = (m.captured(3) + u"000000"_s).left(6);
    const int micros = fraction.toInt();
    const QString zone = m.captured(4);
    QDateTime at;
    if (zone.isEmpty()) {
        at = QDateTime(d, t, Qt::LocalTime);
    } else if (zone.compare(u"Z"_s, Qt::CaseInsensitive) == 0) {
        at = QDateTime(d, t, Qt::UTC);
    } else {
        // "-05:30" becomes "-0530", so hours are 5, minutes 30 and the offset is -19800 seconds.
        // The sign covers hours and minutes together; "+05" has no minutes and counts them as 0.
        const QString digits = QString(zone).remove(u':');
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.size() >= 5 ? digits.mid(3, 2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int offset = (hours * 3600 + minutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
        at = QDateTime(d, t, Qt::OffsetFromUTC, offset);
    }
    if (!at.isValid())
        return std::nullopt;
    // 123456 microseconds add 123 ms to the instant and leave 456 as the extra part, which isoUtc
    // can write back.
    return IsoTime{at.addMSecs(micros / 1000).toUTC(), micros % 1000};
}

// A caller cannot tell a missing or unreadable time from a real 1970-01-01T00:00:00Z; use parseIso
// where that matters.
IsoTime isoOrEpoch(const QJsonValue &value)
{
    if (value.isString()) {
        if (std::optional<IsoTime> parsed = parseIso(value.toString()))
            return *parsed;
    }
    return IsoTime{QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), 0};
}

QString textOrEmpty(const QJsonValue &value) { return value.isString() ? value.toString() : QString(); }

// An empty text counts as absent, so a field written as "" reads back as none.
std::optional<QString> textOrNull(const QJsonValue &value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

namespace {

// The nearest qint64 to a finite double, halves away from zero; none out of range.
std::optional<qint64> roundedInteger(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    // 2.5 gives 3 and -2.5 gives -3. The range check has to come before the cast, because casting
    // a double that does not fit is undefined behaviour.
    const double r = std::round(d);
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(r);
}

} // namespace

// Numbers and texts differ on fractions: the number 12.5 gives 13, while the text "12.5" gives
// none.
std::optional<qint64> integer(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Whole numbers that Qt keeps as integers stay exact past 2^53.
        if (std::isfinite(d) && d == std::trunc(d)) {
            // The double serves for the range check and as the fallback; toInteger returns the
            // stored integer. 9007199254740993 has the double 9007199254740992, yet comes back as
            // 9007199254740993.
            if (const std::optional<qint64> rounded = roundedInteger(d))
                return value.toInteger(*rounded);
            return std::nullopt;
        }
        return roundedInteger(d);
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok, 10);
        if (ok)
            return n;
    }
    return std::nullopt;
}

std::optional<double> real(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

// Items that are not texts are skipped, so positions can shift against the source list. A value
// that is not an array gives an empty list.
QStringList texts(const QJsonValue &value)
{
    QStringList out;
    const QJsonArray list = value.toArray();
    for (const QJsonValue &item : list) {
        if (item.isString())
            out.append(item.toString());
    }
    return out;
}

QMap<QString, QString> textObject(const QJsonValue &value)
{
    QMap<QString, QString> out;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            out.insert(it.key(), it.value().toString());
    }
    return out;
}

std::optional<QByteArray> base64Bytes(const QJsonValue &value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    // Without the abort option Qt skips illegal characters and would return damaged bytes as a
    // success.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace korvo::reportjson

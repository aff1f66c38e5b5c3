/*
 * Reads typed values out of JSON objects and throws ModelTypeError when a value does not fit. The
 * readers fetch their key through present, which turns an absent key into null; optional readers
 * then return no value for null, while required ones let it fail their type check. Errors are
 * built in typeError, so they share one wording and carry the key on its own. textForm stands
 * apart: it renders a value as text and rejects nothing.
 */
#include "core/json/strictjson.h"

#include "core/json/lenientjson.h"

#include <QLocale>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace korvo::modeljson {

using namespace Qt::StringLiterals;

namespace {

// Lets the readers make one null test instead of telling absent and null apart.
QJsonValue present(const QJsonObject &o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

// Drops the fraction, so 3.7 reads as 3. A number beyond int's range, such as 3e9, throws instead
// of being clamped.
int whole(const QJsonValue &v, const char *cls, QLatin1String key)
{
    if (!v.isDouble())
        typeError(cls, key, "a number");
    const std::optional<int> truncated = jsonInt(v);
    if (!truncated)
        typeError(cls, key, "a whole number in range");
    return *truncated;
}

// type() says Double for every number; the variant type shows whether the value is held as a
// 64-bit integer.
bool isIntegerToken(const QJsonValue &v)
{
    return v.toVariant().typeId() == QMetaType::LongLong;
}

} // namespace

void typeError(const char *cls, QLatin1String key, const char *expected)
{
    const QString reason = u"must be "_s + QString::fromLatin1(expected);
    // The message names class and key, but the field is the key alone, so that nested can put the
    // outer path in front of it.
    throw ModelTypeError(QString::fromLatin1(cls) + u'.' + key + u' ' + reason, QString(key), reason);
}

QString requiredString(const QJsonObject &o, const char *cls, QLatin1String key)
{
    const QJsonValue v = present(o, key);
    if (!v.isString())
        typeError(cls, key, "a string");
    return v.toString();
}

std::optional<QString> optionalString(const QJsonObject &o, const char *cls, QLatin1String key)
{
    const QJsonValue v = present(o, key);
    if (v.isNull())
        return std::nullopt;
    if (!v.isString())
        typeError(cls, key, "a string");
    return v.toString();
}

int requiredWhole(const QJsonObject &o, const char *cls, QLatin1String key)
{
    return whole(present(o, key), cls, key);
}

std::optional<int> optionalWhole(const QJsonObject &o, const char *cls, QLatin1String key)
{
    const QJsonValue v = present(o, key);
    if (v.isNull())
        return std::nullopt;
    return whole(v, cls, key);
}

// Whole numbers are accepted too: isDouble is true for every JSON number.
std::optional<double> optionalReal(const QJsonObject &o, const char *cls, QLatin1String key)
{
    const QJsonValue v = present(o, key);
    if (v.isNull())
        return std::nullopt;
    if (!v.isDouble())
        typeError(cls, key, "a number");
    return v.toDouble();
}

std::optional<bool> optionalBool(const QJsonObject &o, const char *cls, QLatin1String key)
{
    const QJsonValue v = present(o, key);
    if (v.isNull())
        return std::nullopt;
    if (!v.isBool())
        typeError(cls, key, "a boolean");
    return v.toBool();
}

QJsonObject requiredObject(const QJsonObject &o, const char *cls, QLatin1String key)
{
    const QJsonValue v = present(o, key);
    if (!v.isObject())
        typeError(cls, key, "an object");
    return v.toObject();
}

std::optional<QJsonObject> optionalObject(const QJsonObject &o, const char *cls, QLatin1String key)
{
    const QJsonValue v = present(o, key);
    if (v.isNull())
        return std::nullopt;
    if (!v.isObject())
        typeError(cls, key, "an object");
    return v.toObject();
}

// The one reader here without a type check; it never throws.
QJsonValue rawValue(const QJsonObject &o, QLatin1String key)
{
    return present(o, key);
}

// Checks only that the value is a list. Its elements are checked later, for example by objectList.
std::optional<QJsonArray> optionalArray(const QJsonObject &o, const char *cls, QLatin1String key)
{
    const QJsonValue v = present(o, key);
    if (v.isNull())
        return std::nullopt;
    if (!v.isArray())
        typeError(cls, key, "a list");
    return v.toArray();
}

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: {
        // Avoids the detour through double, which would turn 9007199254740993 into
        // 9007199254740992.
        if (isIntegerToken(value))
            return QString::number(value.toInteger());
        QString text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        // Text with a point or an exponent, such as "1e+20", already reads as a real. The finite
        // test keeps ".0" off "inf" and "nan".
        const bool plainWhole = std::isfinite(value.toDouble())
            && !text.contains(u'.') && !text.contains(u'e');
        if (plainWhole)
            text += u".0"_s;
        return text;
    }
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue &element : value.toArray())
            parts.append(textForm(element));
        return u'[' + parts.join(u", "_s) + u']';
    }
    case QJsonValue::Object: {
        QStringList parts;
        const QJsonObject object = value.toObject();
        // QJsonObject iterates in key order and strings stay unquoted, so {"b":1,"a":"x"} becomes
        // "{a: x, b: 1}".
        for (auto it = object.begin(); it != object.end(); ++it)
            parts.append(it.key() + u": "_s + textForm(it.value()));
        return u'{' + parts.join(u", "_s) + u'}';
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    // Null has a visible text here, also inside lists and objects, while jsonTextForm gives an
    // empty one.
    return u"null"_s;
}

} // namespace korvo::modeljson

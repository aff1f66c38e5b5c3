#pragma once

// Strict key readers shared by the dashboard models. Every reader throws
// ModelTypeError on a missing required key or a wrong JSON type.

#include "core/json/modelreaderror.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace korvo::modeljson {

[[noreturn]] void typeError(const char *cls, QLatin1String key, const char *expected);

[[nodiscard]] QString requiredString(const QJsonObject &o, const char *cls, QLatin1String key);
[[nodiscard]] std::optional<QString> optionalString(const QJsonObject &o, const char *cls, QLatin1String key);
[[nodiscard]] int requiredWhole(const QJsonObject &o, const char *cls, QLatin1String key);
[[nodiscard]] std::optional<int> optionalWhole(const QJsonObject &o, const char *cls, QLatin1String key);
[[nodiscard]] std::optional<double> optionalReal(const QJsonObject &o, const char *cls, QLatin1String key);
[[nodiscard]] std::optional<bool> optionalBool(const QJsonObject &o, const char *cls, QLatin1String key);
[[nodiscard]] QJsonObject requiredObject(const QJsonObject &o, const char *cls, QLatin1String key);
[[nodiscard]] std::optional<QJsonObject> optionalObject(const QJsonObject &o, const char *cls, QLatin1String key);
// Absent and null both read as null.
[[nodiscard]] QJsonValue rawValue(const QJsonObject &o, QLatin1String key);
// A present, non-null list; absent for absent or null.
[[nodiscard]] std::optional<QJsonArray> optionalArray(const QJsonObject &o, const char *cls, QLatin1String key);

// Runs a reader of the value at `path`, which a failure then names in front
// of its own field ("gridPos" + "w" = "gridPos.w").
template <typename F>
[[nodiscard]] auto nested(const QString &path, F read)
{
    try {
        return read();
    } catch (ModelReadError &error) {
        error.nestUnder(path);
        throw;
    }
}

// Reads every element of a list as T; a non-object element fails the read.
// A failure names the element ("targets[1].rawSql").
template <typename T>
[[nodiscard]] QList<T> objectList(const QJsonArray &array, const char *cls, QLatin1String key)
{
    QList<T> out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString path = QString(key) + u'[' + QString::number(i) + u']';
        const QJsonValue element = array.at(i);
        if (!element.isObject()) {
            const QString reason = QStringLiteral("must be an object");
            throw ModelTypeError(QString::fromLatin1(cls) + u'.' + key + QStringLiteral(" must be a list of objects"),
                                 path, reason);
        }
        out.append(nested(path, [&] { return T::fromJson(element.toObject()); }));
    }
    return out;
}

template <typename T>
[[nodiscard]] QJsonArray toJsonList(const QList<T> &values)
{
    QJsonArray out;
    for (const T &value : values)
        out.append(value.toJson());
    return out;
}

template <typename T>
[[nodiscard]] QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

template <typename T>
[[nodiscard]] QJsonValue listOrNull(const std::optional<QList<T>> &values)
{
    return values ? QJsonValue(toJsonList(*values)) : QJsonValue(QJsonValue::Null);
}

template <typename T>
[[nodiscard]] QJsonValue modelOrNull(const std::optional<T> &value)
{
    return value ? QJsonValue(value->toJson()) : QJsonValue(QJsonValue::Null);
}

// The text form that variable values and options take: strings unchanged,
// integers in plain decimal, reals shortest with "5.0" for whole reals.
[[nodiscard]] QString textForm(const QJsonValue &value);

} // namespace korvo::modeljson

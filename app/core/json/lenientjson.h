#pragma once
// Lenient readers of peer answers (step-up, security): a missing or null key is
// absent; a text that is empty when absent takes the text form of any value;
// an optional text, object or number is taken only when it has that type; a
// bool is true only for the JSON value true.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The text form of a value; the empty text when absent or null.
[[nodiscard]] QString jsonTextForm(const QJsonValue &value);
[[nodiscard]] std::optional<QString> jsonOptionalText(const QJsonValue &value);
[[nodiscard]] std::optional<QJsonObject> jsonOptionalObject(const QJsonValue &value);
[[nodiscard]] inline bool jsonIsTrue(const QJsonValue &value) { return value == QJsonValue(true); }

// The object entries of a list, each read by T::fromJson; other entries (and
// a value that is not a list) are skipped.
template<typename T>
[[nodiscard]] QList<T> jsonObjectList(const QJsonValue &value)
{
    QList<T> out;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &entry : array) {
        if (entry.isObject())
            out.append(T::fromJson(entry.toObject()));
    }
    return out;
}

} // namespace korvo

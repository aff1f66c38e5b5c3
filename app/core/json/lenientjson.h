#pragma once
// Lenient readers of peer answers (step-up, security, on-call, notify,
// alerts): a missing or null key is absent; a text that is empty when absent
// takes the text form of any value; an optional text, object or number is
// taken only when it has that type; a bool is true only for the JSON value
// true. None of them throws: a malformed value reads as absent.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// The text form of a value; the empty text when absent or null.
[[nodiscard]] QString jsonTextForm(const QJsonValue &value);
[[nodiscard]] std::optional<QString> jsonOptionalText(const QJsonValue &value);
[[nodiscard]] std::optional<QJsonObject> jsonOptionalObject(const QJsonValue &value);
[[nodiscard]] inline bool jsonIsTrue(const QJsonValue &value) { return value == QJsonValue(true); }

// A text trimmed of white space at both ends; empty when not a text.
[[nodiscard]] QString jsonTrimmedText(const QJsonValue &value);
// The trimmed text; none when not a text or blank once trimmed.
[[nodiscard]] std::optional<QString> jsonNonBlankText(const QJsonValue &value);
// The entries of a list that are texts, trimmed, the blank ones left out;
// empty for a value that is not a list.
[[nodiscard]] QStringList jsonNonBlankTexts(const QJsonValue &value);

// The integer part of a number when it lies in [lo, hi]; none for anything
// else: not a number, not finite, or outside the bounds. The bounds must lie
// within +-2^53, where every whole number is exactly a double.
[[nodiscard]] std::optional<qint64> jsonInteger(const QJsonValue &value, qint64 lo, qint64 hi);
// The integer part of a number in int's range; none otherwise.
[[nodiscard]] std::optional<int> jsonInt(const QJsonValue &value);
// The integer part of a finite number, held to int's range; none when not a
// number or not finite.
[[nodiscard]] std::optional<int> jsonClampedInt(const QJsonValue &value);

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

#pragma once
// How field-report values cross to and from JSON. Writing: keys in a fixed
// order and reals with a fraction part, which QJsonDocument cannot promise,
// so the text is built here. Reading: the lenient rules shared by the report
// and the backend's report answers; none of them throws.

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo::reportjson {

// A JSON object written member by member, in the order of the calls.
class ObjectWriter {
public:
    ObjectWriter &text(QStringView key, const QString &value);
    ObjectWriter &text(QStringView key, const std::optional<QString> &value);
    ObjectWriter &integer(QStringView key, qint64 value);
    ObjectWriter &integer(QStringView key, const std::optional<qint64> &value);
    ObjectWriter &real(QStringView key, double value);
    ObjectWriter &real(QStringView key, const std::optional<double> &value);
    ObjectWriter &flag(QStringView key, bool value);
    ObjectWriter &null(QStringView key);
    // `json` is already JSON text.
    ObjectWriter &raw(QStringView key, const QByteArray &json);
    [[nodiscard]] QByteArray text() const;

private:
    QByteArrayList m_members;
};

// "[a,b]" from members that are already JSON text.
[[nodiscard]] QByteArray array(const QByteArrayList &items);
[[nodiscard]] QByteArray textArray(const QStringList &items);
[[nodiscard]] QByteArray textObject(const QMap<QString, QString> &entries);
// A real with a fraction part ("1200.0", "0.1"); null when not finite.
[[nodiscard]] QByteArray realText(double value);

// ISO-8601 in UTC with milliseconds, then three more digits when
// `extraMicros` (0 to 999) is not zero, then "Z".
[[nodiscard]] QString isoUtc(const QDateTime &time, int extraMicros = 0);

// A parsed time: the instant in UTC and the microseconds beyond its
// milliseconds (QDateTime keeps only milliseconds).
struct IsoTime {
    QDateTime utc;
    int extraMicros = 0;
};
// ISO-8601 text converted to UTC; a time without a zone counts as local.
// None when it does not parse.
[[nodiscard]] std::optional<IsoTime> parseIso(const QString &text);
// The value's time, or the epoch in UTC when it is not a parsable text.
[[nodiscard]] IsoTime isoOrEpoch(const QJsonValue &value);

// The reading rules.
[[nodiscard]] QString textOrEmpty(const QJsonValue &value);
[[nodiscard]] std::optional<QString> textOrNull(const QJsonValue &value);
// Integers as they are, reals rounded half away from zero, decimal integer
// texts parsed; anything else none.
[[nodiscard]] std::optional<qint64> integer(const QJsonValue &value);
[[nodiscard]] std::optional<double> real(const QJsonValue &value);
[[nodiscard]] inline bool flag(const QJsonValue &value) { return value == QJsonValue(true); }
[[nodiscard]] QStringList texts(const QJsonValue &value);
[[nodiscard]] QMap<QString, QString> textObject(const QJsonValue &value);
// Standard base64 with padding; none for an empty text, not a text, or bad base64.
[[nodiscard]] std::optional<QByteArray> base64Bytes(const QJsonValue &value);

} // namespace korvo::reportjson

#pragma once

// ECMAScript's loose conversions of cell values as the dashboard service's
// display processor applies them: numbers from texts, texts from values, and
// epoch times from ISO 8601 date-time texts.

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>

namespace korvo {

// The ECMAScript white space and line terminators that trim() and Number() strip.
[[nodiscard]] bool isJsWhiteSpace(char16_t c);
[[nodiscard]] QStringView jsTrimmed(QStringView text);

// Case-insensitive literal checks: "0b101", "0o17" and a signed "-0x1F".
[[nodiscard]] bool reIsBinary(QStringView text);
[[nodiscard]] bool reIsOctal(QStringView text);
[[nodiscard]] bool reIsBadHex(QStringView text);

// A number itself; the empty text, null and lists NaN; a boolean 1 or 0;
// anything else jsValueToNumber.
[[nodiscard]] double anyToNumber(const QJsonValue &value);

// A text (trimmed) in base 2 or 8 with its prefix, NaN for a signed hex
// literal, else jsNumberCoerce; any other value jsNumberCoerce of its text.
[[nodiscard]] double jsValueToNumber(const QJsonValue &value);

// ECMAScript Number of a text (with hex literals up to a signed 64-bit value).
[[nodiscard]] double jsNumberCoerce(QStringView text);

// "1." -> "1", ".5" -> "0.5", "-.5" -> "-0.5", "+.5" -> "0.5".
[[nodiscard]] QString normaliseJsNumeric(QStringView text);

// String(value): null "", numbers as ECMAScript writes them, "true"/"false",
// lists joined by ",", a text itself.
[[nodiscard]] QString jsValueToString(const QJsonValue &value);

// A number divided by 1000; an ISO 8601 text as epoch seconds; else NaN.
[[nodiscard]] double epochSeconds(const QJsonValue &cell);

// Epoch milliseconds (rounded down) of an ISO 8601 date-time text, nothing
// when it does not parse. Accepted: a date "YYYY-MM-DD" or "YYYYMMDD" (the
// year four to six digits, optionally signed); optionally, after "T", "t" or
// one blank, a time "hh", "hh:mm", "hh:mm:ss" (or without colons) with
// fractions of a second after "." or ","; optionally a zone "Z" or "z", or an
// offset "+hh", "+hhmm", "+hh:mm" (or "-"), with one blank allowed before it.
// Fields must be in range (no 24:00, no leap second). Without a zone the
// text is read in the device's local zone.
[[nodiscard]] std::optional<qint64> parseIsoDateTimeMs(QStringView text);

// Units of the boolean family ("bool", "bool_yes_no", "bool_on_off").
[[nodiscard]] bool isBooleanUnit(QStringView unit);

} // namespace korvo

#pragma once
// Masks secrets in text that leaves the device inside a field report: log
// lines, failure messages and capture notes.

#include <QString>

namespace korvo {

// In this order: three-part dotted tokens that begin "eyJ" become "***";
// "Bearer" (in any letter case, kept as written) and white space before a
// credential keep the word and show " ***"; a query parameter whose name
// holds a secret-looking word keeps "?name" or "&name" and shows "=***".
[[nodiscard]] QString redactSecrets(const QString &text);

// What a log line of a report may hold: redacted, then cut to `lineLimit`
// UTF-16 code units followed by "…" when longer.
inline constexpr qsizetype lineLimit = 500;
[[nodiscard]] QString redactLogLine(const QString &line);

} // namespace korvo

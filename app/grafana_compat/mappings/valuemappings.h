#pragma once

// A field's value mappings evaluated against one cell value as the dashboard
// service does: value, range, regex and special mappings in authored order,
// with ECMAScript number texts, parseFloat, regular expressions and
// replacement patterns.

#include "data/sitedata/model/valuemapping.h"
#include "grafana_compat/mappings/jsregex.h"

#include <QJsonValue>
#include <QList>

#include <optional>

namespace korvo {

// The result of the first mapping that matches `value`, or nothing. A regex
// mapping whose pattern is invalid or whose match runs into the engine's
// limits does not match (evaluation goes on with the next mapping); each such
// pattern text is reported once per run to the app's log.
[[nodiscard]] std::optional<MappingResult> getValueMappingResult(const QList<ValueMapping> &mappings,
                                                                 const QJsonValue &value);

// ECMAScript parseFloat: a number itself, else the leading decimal literal or
// signed "Infinity" of the value's text after white space; NaN without one.
[[nodiscard]] double parseFloat(const QJsonValue &value);

struct JsRegexPattern {
    JsRegex expression;
    bool global = false;
};

// "/source/flags" (flags in the order g, i, m, y, s) or a plain pattern that
// must match the whole value. Throws FormatError: "'<pattern>' is not a valid
// regular expression." for a bad "/" form, the compiler's message for a
// source that does not compile.
[[nodiscard]] JsRegexPattern stringToJsRegex(const QString &pattern);

// The replacement text of one match for an ECMAScript replacement template
// ($$, $&, $1..$99; other dollar forms stay as written).
[[nodiscard]] QString expandReplacement(const QString &replacement, const JsRegexMatch &match);

// `subject` with its first match (every match when `global`; an empty match
// moves on by one code unit) replaced by `replacement` expanded for that match.
// Throws RegexLimitError.
[[nodiscard]] QString jsRegexReplace(const JsRegex &expression, bool global, const QString &subject,
                                     const QString &replacement);

} // namespace korvo

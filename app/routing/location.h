#pragma once
// In-app locations: a path with an optional query, as the router and the
// redirects read them. Locations come from links and notifications too, so
// path parameters are decoded once and checked before any screen sees them.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo::routing {

// Query pairs in their order, decoded once ("+" is a space).
using QueryItems = QList<QPair<QString, QString>>;

struct ParsedLocation {
    QString text;     // the location as the router keeps it: path, then "?" and the raw query when present
    QString path;     // still encoded; "/" for an empty path, no trailing "/" otherwise
    QString rawQuery; // as written, without the "?"
    QueryItems query;

    // The last value of `key`, or nothing when the key is absent.
    [[nodiscard]] std::optional<QString> value(QStringView key) const;
    // The path's segments as written (still encoded), empty ones left out.
    [[nodiscard]] QStringList segments() const;
};

// Splits `location` into path and query. A fragment is dropped; an empty path
// becomes "/" and a trailing "/" is removed.
[[nodiscard]] ParsedLocation parseLocation(const QString &location);

// One path segment as a route parameter: decoded once, and refused when it
// then holds "/", "\" or a control character, or is "." or "..".
[[nodiscard]] std::optional<QString> decodePathParameter(const QString &segment);

// Query-component encoding: every UTF-8 byte but A-Z a-z 0-9 - _ . ! ~ * ' ( )
// is percent-encoded, and a space becomes "+".
[[nodiscard]] QString encodeQueryComponent(const QString &text);

} // namespace korvo::routing

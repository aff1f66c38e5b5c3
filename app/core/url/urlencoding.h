#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

// Helpers that put outside values into request addresses. Every client builds
// its paths and queries through these, so a slug, uid or id can never change
// which resource a request names.
namespace korvo::url {

// Percent-encodes `value` (UTF-8) as exactly one path segment: only the RFC 3986
// unreserved characters (A-Z a-z 0-9 - . _ ~) stay raw; "/", "?", "#", "%" and
// everything else are encoded. The dot segments "." and ".." become "%2E" and
// "%2E%2E". An empty value gives an empty segment.
[[nodiscard]] QByteArray encodePathSegment(const QString &value);

// Percent-encodes a query name or value fully: like a path segment, so "+",
// "&", "=" and " " are encoded (QUrlQuery leaves "+" raw, which servers read as
// a space).
[[nodiscard]] QByteArray encodeQueryValue(const QString &value);

// Joins `name=value` pairs, each side encoded with encodeQueryValue, with "&".
[[nodiscard]] QByteArray encodeQuery(const QList<QPair<QString, QString>> &items);

// "/" + the segments, each encoded with encodePathSegment.
[[nodiscard]] QByteArray encodePath(const QStringList &segments);

// Thrown when a path cannot be sent as written (see buildUrl).
class UnsendablePathError : public std::exception {
public:
    explicit UnsendablePathError(QByteArray path);
    [[nodiscard]] const char *what() const noexcept override;
    [[nodiscard]] const QByteArray &path() const { return m_path; }

private:
    QByteArray m_path;
    QByteArray m_message;
};

// The address `base` + `encodedPath` (already encoded, starting with "/";
// joined to the base's own path without a doubled "/") + "?" + `encodedQuery`
// when that is not empty. The bytes given are what goes on the wire.
//
// QUrl decodes "%2E" to "." (it is unreserved) and the HTTP stack then removes
// dot segments, so a segment "%2E" or "%2E%2E" cannot reach the server as
// written; no other encoding of "." means the same to a server. Such a path is
// refused with UnsendablePathError instead of being sent to another resource.
[[nodiscard]] QUrl buildUrl(const QUrl &base, const QByteArray &encodedPath,
                            const QByteArray &encodedQuery = {});

// Whether one of the path's segments is a dot segment once decoded.
[[nodiscard]] bool hasDotSegment(const QByteArray &encodedPath);

} // namespace korvo::url

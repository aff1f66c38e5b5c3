/*
 * Encodes text for use in request paths and queries and joins encoded parts to a base address. The
 * encoders share percentEncode(), and encodePathSegment() adds special handling for dot segments.
 * buildUrl() takes parts that are already encoded and throws UnsendablePathError when
 * hasDotSegment() finds a segment that would not survive sending.
 */
#include "core/url/urlencoding.h"

namespace korvo::url {

namespace {

// RFC 3986 unreserved characters; everything else is percent-encoded.
bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || c == '-' || c == '.' || c == '_' || c == '~';
}

QByteArray percentEncode(const QString &value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        if (isUnreserved(c)) {
            out.append(c);
        } else {
            // char may be signed, and a negative value would index outside the table. "é" is the
            // UTF-8 bytes C3 A9 and becomes "%C3%A9".
            const auto byte = static_cast<unsigned char>(c);
            out.append('%');
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0x0F]);
        }
    }
    return out;
}

} // namespace

QByteArray encodePathSegment(const QString &value)
{
    // Dots are unreserved, so percentEncode() would leave these two raw.
    if (value == QLatin1String(".")) {
        return QByteArrayLiteral("%2E");
    }
    if (value == QLatin1String("..")) {
        return QByteArrayLiteral("%2E%2E");
    }
    return percentEncode(value);
}

QByteArray encodeQueryValue(const QString &value)
{
    return percentEncode(value);
}

QByteArray encodeQuery(const QList<QPair<QString, QString>> &items)
{
    QByteArray out;
    for (const auto &[name, value] : items) {
        // Each pair adds at least "=", so even an empty name and value get their separator.
        if (!out.isEmpty()) {
            out.append('&');
        }
        out.append(encodeQueryValue(name));
        out.append('=');
        out.append(encodeQueryValue(value));
    }
    return out;
}

QByteArray encodePath(const QStringList &segments)
{
    QByteArray out;
    for (const QString &segment : segments) {
        out.append('/');
        out.append(encodePathSegment(segment));
    }
    return out;
}

UnsendablePathError::UnsendablePathError(QByteArray path)
    : m_path(std::move(path))
    , m_message("path holds a dot segment that cannot be sent as written: " + m_path)
{
}

const char *UnsendablePathError::what() const noexcept
{
    return m_message.constData();
}

bool hasDotSegment(const QByteArray &encodedPath)
{
    const QList<QByteArray> segments = encodedPath.split('/');
    for (const QByteArray &segment : segments) {
        // Decoding follows the split, so an encoded slash does not create a new segment, and it
        // happens once: "%252E" gives "%2E" and passes.
        const QByteArray decoded = QByteArray::fromPercentEncoding(segment);
        if (decoded == "." || decoded == "..") {
            return true;
        }
    }
    return false;
}

QUrl buildUrl(const QUrl &base, const QByteArray &encodedPath, const QByteArray &encodedQuery)
{
    QByteArray path = base.path(QUrl::FullyEncoded).toLatin1();
    while (path.endsWith('/')) {
        path.chop(1);
    }
    if (!encodedPath.startsWith('/')) {
        path.append('/');
    }
    path.append(encodedPath);
    if (path.isEmpty()) {
        path = "/";
    }
    // Checks the joined path, so dot segments in the base are refused too.
    if (hasDotSegment(path)) {
        throw UnsendablePathError(path);
    }

    QUrl url = base;
    url.setPath(QString::fromLatin1(path), QUrl::TolerantMode);
    // A null string removes the base's query entirely; an empty one that is not null would leave a
    // bare "?".
    url.setQuery(encodedQuery.isEmpty() ? QString() : QString::fromLatin1(encodedQuery),
                 QUrl::TolerantMode);
    url.setFragment(QString());
    return url;
}

} // namespace korvo::url

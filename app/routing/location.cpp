/*
 * Takes in-app locations apart and encodes text for their queries. The path stays encoded so that
 * segments can split it at real slashes, and decodePathParameter then decodes a single segment.
 * Query pairs are already decoded by parseLocation, so callers must not decode them again.
 */
#include "routing/location.h"

#include <QUrl>

#include <algorithm>

namespace korvo::routing {

using namespace Qt::StringLiterals;

namespace {

QString decodeQueryPart(QString text)
{
    // Comes before percent-decoding so that an encoded plus survives: "a%2Bb+c" becomes "a+b c".
    text.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(text.toUtf8());
}

bool isUnreservedQueryByte(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("-_.!~*'()").contains(c);
}

} // namespace

std::optional<QString> ParsedLocation::value(QStringView key) const
{
    for (auto it = query.crbegin(); it != query.crend(); ++it) {
        if (it->first == key)
            return it->second;
    }
    return std::nullopt;
}

QStringList ParsedLocation::segments() const
{
    return path.split(u'/', Qt::SkipEmptyParts);
}

ParsedLocation parseLocation(const QString &location)
{
    ParsedLocation out;
    QString rest = location;
    // The fragment goes first, so a "?" inside it does not start a query.
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0)
        rest.truncate(hash);
    const qsizetype question = rest.indexOf(u'?');
    out.path = question < 0 ? rest : rest.left(question);
    out.rawQuery = question < 0 ? QString() : rest.mid(question + 1);
    if (out.path.isEmpty())
        out.path = u"/"_s;
    while (out.path.size() > 1 && out.path.endsWith(u'/'))
        out.path.chop(1);

    // Split before decoding, so an encoded "&" or "=" stays inside its key or value. Only the
    // first "=" divides a pair: "a=b=c" gives "b=c" for "a".
    for (const QString &pair : out.rawQuery.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        const QString key = decodeQueryPart(eq < 0 ? pair : pair.left(eq));
        if (key.isEmpty())
            continue;
        out.query.append({key, eq < 0 ? QString() : decodeQueryPart(pair.mid(eq + 1))});
    }
    out.text = out.rawQuery.isEmpty() ? out.path : out.path + u'?' + out.rawQuery;
    return out;
}

std::optional<QString> decodePathParameter(const QString &segment)
{
    // The checks run on the decoded text: "%2F" becomes "/" and is refused, while "%252F" becomes
    // the plain text "%2F" and passes.
    const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
    if (decoded.isEmpty() || decoded == u"."_s || decoded == u".."_s)
        return std::nullopt;
    const bool unsafe = std::any_of(decoded.cbegin(), decoded.cend(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
    if (unsafe)
        return std::nullopt;
    return decoded;
}

QString encodeQueryComponent(const QString &text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (isUnreservedQueryByte(c)) {
            out += QLatin1Char(c);
        } else if (c == ' ') {
            out += u'+';
        } else {
            // char may be signed, and a negative value would index outside `hex`. The two bytes of
            // "é" come out as "%C3%A9".
            const auto b = static_cast<unsigned char>(c);
            out += u'%';
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0xF]);
        }
    }
    return out;
}

} // namespace korvo::routing

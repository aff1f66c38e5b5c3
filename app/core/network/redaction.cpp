/*
 * Prepares headers, addresses and long texts for logs and failure records. Header and query names
 * are matched against the shared secret lists, and a match keeps its name but has its value
 * replaced by the mark. Addresses are taken apart first, so that the query can be masked item by
 * item.
 */
#include "core/network/redaction.h"

#include "core/log/secretscrubber.h"

#include <QJsonArray>

#include <algorithm>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {
// Without brackets, so the log's own scrubber leaves a masked list whole.
const QString secretMark = u"***"_s;
} // namespace

namespace {

// Compares whole names, ignoring case; a name that merely contains a listed one does not match.
template<std::size_t N>
bool isAnyOf(const QString &name, const std::array<QLatin1String, N> &names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](QLatin1String secret) { return name.compare(secret, Qt::CaseInsensitive) == 0; });
}

} // namespace

bool isSecretHeader(const QString &name)
{
    const QString trimmed = name.trimmed();
    return isAnyOf(trimmed, secretHeaderNames) || trimmed.endsWith(u"-token"_s, Qt::CaseInsensitive)
        || trimmed.endsWith(u"-key"_s, Qt::CaseInsensitive);
}

// A repeated name gathers its values in order: two X-A headers with 1 and 2 give "X-A": ["1",
// "2"]. A name not yet in the map starts from an empty list.
QJsonObject maskedHeaderMap(const HttpHeaders &headers)
{
    QJsonObject map;
    for (const auto &[name, value] : headers.entries()) {
        QJsonArray values = map.value(name).toArray();
        values.append(isSecretHeader(name) ? secretMark : value);
        map.insert(name, values);
    }
    return map;
}

bool isSecretQueryName(const QString &name) { return isAnyOf(name, secretFieldNames); }

namespace {

QString maskQuery(const QString &encodedQuery)
{
    QStringList items = encodedQuery.split(u'&');
    for (QString &item : items) {
        const qsizetype eq = item.indexOf(u'=');
        // Decoded for the comparison only, since a name may be written with escapes, such as %61
        // for "a". The item itself keeps its encoded spelling.
        const QString name = QUrl::fromPercentEncoding((eq < 0 ? item : item.left(eq)).toUtf8());
        if (eq >= 0 && isSecretQueryName(name))
            item = item.left(eq + 1) + secretMark;
    }
    return items.join(u'&');
}

} // namespace

// User information and fragment are dropped, not marked. The query is removed before the rest is
// printed, then added back masked.
QString maskedAddress(const QUrl &url)
{
    QUrl bare = url;
    bare.setUserInfo(QString());
    bare.setQuery(QString());
    bare.setFragment(QString());
    QString text = bare.toString(QUrl::FullyEncoded);
    if (url.hasQuery())
        text += u'?' + maskQuery(url.query(QUrl::FullyEncoded));
    return text;
}

QString maskedAddress(const RequestOptions &request)
{
    // Building the address can throw for a path that cannot be sent, yet a log entry still needs
    // some text.
    try {
        return maskedAddress(request.url());
    } catch (...) {
        // Described from its parts, masked like any other address.
        return scrubSecrets(request.baseUrl.value_or(QString()) + request.path);
    }
}

// The note comes on top of the limit: "abcdef" cut at 4 gives "abcd… (2 more characters)".
QString cutText(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    return text.left(limit) + u"… ("_s + QString::number(text.size() - limit) + u" more characters)"_s;
}

} // namespace korvo

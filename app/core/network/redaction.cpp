#include "core/network/redaction.h"

#include "core/log/secretscrubber.h"

#include <QJsonArray>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {
// Without brackets, so the log's own scrubber leaves a masked list whole.
const QString secretMark = u"***"_s;
} // namespace

bool isSecretHeader(const QString &name)
{
    const QString lower = name.trimmed().toLower();
    return lower == u"authorization"_s || lower == u"cookie"_s || lower == u"set-cookie"_s
        || lower.endsWith(u"-token"_s) || lower.endsWith(u"-key"_s);
}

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

bool isSecretQueryName(const QString &name)
{
    const QString lower = name.toLower();
    return lower == u"token"_s || lower == u"code"_s || lower == u"password"_s || lower == u"secret"_s;
}

namespace {

QString maskQuery(const QString &encodedQuery)
{
    QStringList items = encodedQuery.split(u'&');
    for (QString &item : items) {
        const qsizetype eq = item.indexOf(u'=');
        const QString name = QUrl::fromPercentEncoding((eq < 0 ? item : item.left(eq)).toUtf8());
        if (eq >= 0 && isSecretQueryName(name))
            item = item.left(eq + 1) + secretMark;
    }
    return items.join(u'&');
}

} // namespace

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
    try {
        return maskedAddress(request.url());
    } catch (...) {
        // Described from its parts, masked like any other address.
        return scrubSecrets(request.baseUrl.value_or(QString()) + request.path);
    }
}

QString cutText(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    return text.left(limit) + u"… ("_s + QString::number(text.size() - limit) + u" more characters)"_s;
}

} // namespace korvo

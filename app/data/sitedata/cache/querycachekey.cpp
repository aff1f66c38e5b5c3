/*
 * Builds the offline cache's row key in two steps: the SQL and variables become one query text,
 * which is then hashed with the site, data source and window length.
 */
#include "data/sitedata/cache/querycachekey.h"

#include <QCryptographicHash>

#include <algorithm>

namespace korvo {

QString queryCacheText(const QStringList &rawSql, QList<std::pair<QString, QString>> variables)
{
    // The list is a by-value copy, so the caller's order is untouched; repeated names keep their
    // given order, which therefore affects the key.
    std::stable_sort(variables.begin(), variables.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList pairs;
    pairs.reserve(variables.size());
    for (const auto &[name, value] : variables)
        pairs.append(name + u'=' + value);
    return rawSql.join(QChar(0x0001)) + QChar(0x0001) + pairs.join(u',');
}

QString queryCacheKey(const QString &siteSlug, const QString &dataSourceUid, const QString &queryText,
                      std::int64_t windowMs)
{
    const QString text = siteSlug + u'|' + dataSourceUid + u'|' + queryText + u'|' + QString::number(windowMs);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace korvo

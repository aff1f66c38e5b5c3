#pragma once
// The row key under which a query's result is kept in the offline cache.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

namespace korvo {

// The raw SQL of every target joined by U+0001, one more U+0001, then the
// variable values as name=value sorted by name and joined by ",".
[[nodiscard]] QString queryCacheText(const QStringList &rawSql, QList<std::pair<QString, QString>> variables);

// 64 lower-case hex digits: SHA-256 of site|data source uid|query text|window
// length in ms. The site is part of the key so that one site is never served
// another's rows when their data sources share a uid. The window's length,
// not its ends, so that the newest result of a query over a window of that
// length answers offline whatever the window slid to since.
[[nodiscard]] QString queryCacheKey(const QString &siteSlug, const QString &dataSourceUid, const QString &queryText,
                                    std::int64_t windowMs);

} // namespace korvo

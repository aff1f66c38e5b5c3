/*
 * Converts a dashboard's consolidated queries, and a panel's binding to one of them, between JSON
 * objects and value structs. Reading walks down from the outer object and builds list elements
 * with the element type's own fromJson; writing mirrors that. An optional that is empty still gets
 * its key on writing, so the written objects have a fixed set of keys.
 */
#include "data/sitedata/model/korvospec.h"

#include "core/json/strictjson.h"

namespace korvo {

using namespace Qt::StringLiterals;
using namespace modeljson;

KorvoQuery KorvoQuery::fromJson(const QJsonObject &o)
{
    // A query without a format reads as "table", the struct's own default, so writing it back adds
    // the key.
    return {requiredString(o, "KorvoQuery", "id"_L1), requiredString(o, "KorvoQuery", "sql"_L1),
            optionalString(o, "KorvoQuery", "format"_L1).value_or(u"table"_s)};
}

QJsonObject KorvoQuery::toJson() const
{
    return {{u"id"_s, id}, {u"sql"_s, sql}, {u"format"_s, format}};
}

KorvoSpec KorvoSpec::fromJson(const QJsonObject &o)
{
    const auto queries = optionalArray(o, "KorvoSpec", "queries"_L1);
    // A missing list becomes an empty one here, and toJson then writes an empty list.
    return {queries ? objectList<KorvoQuery>(*queries, "KorvoSpec", "queries"_L1) : QList<KorvoQuery>{}};
}

QJsonObject KorvoSpec::toJson() const
{
    return {{u"queries"_s, toJsonList(queries)}};
}

KorvoColumn KorvoColumn::fromJson(const QJsonObject &o)
{
    return {requiredString(o, "KorvoColumn", "column"_L1), optionalString(o, "KorvoColumn", "as"_L1)};
}

QJsonObject KorvoColumn::toJson() const
{
    return {{u"column"_s, column}, {u"as"_s, orNull(as)}};
}

KorvoBinding KorvoBinding::fromJson(const QJsonObject &o)
{
    constexpr const char *cls = "KorvoBinding";
    KorvoBinding b;
    b.query = requiredString(o, cls, "query"_L1);
    b.column = optionalString(o, cls, "column"_L1);
    b.as = optionalString(o, cls, "as"_L1);
    if (const auto columns = optionalArray(o, cls, "columns"_L1))
        b.columns = objectList<KorvoColumn>(*columns, cls, "columns"_L1);
    if (const auto series = optionalArray(o, cls, "series"_L1)) {
        QStringList names;
        for (const QJsonValue &name : *series) {
            // toString() on a JSON value that is not a string returns an empty string, so without
            // this check a number in the list would become a series named "".
            if (!name.isString())
                typeError(cls, "series"_L1, "a list of strings");
            names.append(name.toString());
        }
        b.series = std::move(names);
    }
    return b;
}

QJsonObject KorvoBinding::toJson() const
{
    // Absent series are written as null and an empty list as []. sliceForPanel tests just for
    // presence, so mixing the two up would change what a panel shows.
    return {
        {u"query"_s, query},
        {u"column"_s, orNull(column)},
        {u"as"_s, orNull(as)},
        {u"columns"_s, listOrNull(columns)},
        {u"series"_s, series ? QJsonValue(QJsonArray::fromStringList(*series)) : QJsonValue(QJsonValue::Null)},
    };
}

} // namespace korvo

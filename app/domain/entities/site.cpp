/*
 * Reads sites out of a JSON object, dropping the elements it cannot use instead of refusing the
 * whole list. Records with the same slug are all kept.
 */
#include "domain/entities/site.h"

#include <QJsonArray>

namespace korvo {
using namespace Qt::StringLiterals;

QList<Site> parseClients(const QJsonObject &object)
{
    QList<Site> clients;
    const QJsonValue list = object.value(u"clients"_s);
    if (!list.isArray())
        return clients;
    for (const QJsonValue &element : list.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        const QJsonValue slugValue = entry.value(u"slug"_s);
        const QJsonValue nameValue = entry.value(u"name"_s);
        // A slug of another type, such as the number 7, becomes empty here and is dropped by the
        // check below.
        const QString slug = slugValue.isString() ? slugValue.toString() : QString();
        if (slug.isEmpty())
            continue;
        const QString name = nameValue.isString() ? nameValue.toString() : QString();
        clients.append(Site{name.isEmpty() ? slug : name, slug});
    }
    return clients;
}

} // namespace korvo

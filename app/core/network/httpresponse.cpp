/*
 * Decodes a body by its content type, falling back to text.
 */
#include "core/network/httpresponse.h"

#include "core/network/jsontext.h"

namespace korvo {

QJsonValue decodeBody(const QByteArray &body, const QString &contentType)
{
    if (body.isEmpty())
        return QJsonValue(QJsonValue::Null);
    // Parameters and case are dropped: "Application/JSON; charset=utf-8" becomes
    // "application/json".
    const QString type = contentType.section(u';', 0, 0).trimmed().toLower();
    if (type == QLatin1String("application/json") || type.endsWith(QLatin1String("+json"))) {
        if (auto parsed = parseJson(body))
            return *parsed;
    }
    // JSON that does not parse ends here too.
    return QJsonValue(QString::fromUtf8(body));
}

} // namespace korvo

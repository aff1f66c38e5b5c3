#include "core/json/lenientjson.h"

#include "core/network/jsontext.h"

#include <cmath>

namespace korvo {
using namespace Qt::StringLiterals;

QString jsonTextForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
    case QJsonValue::Object:
        return QString::fromUtf8(compactJson(value));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

std::optional<QString> jsonOptionalText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

std::optional<QJsonObject> jsonOptionalObject(const QJsonValue &value)
{
    if (value.isObject())
        return value.toObject();
    return std::nullopt;
}

} // namespace korvo

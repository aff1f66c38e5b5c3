/*
 * Finds one text field in a decoded error body for both public readers, trying a nested `detail`
 * object before the top level.
 */
#include "core/network/errorbody.h"

#include <QJsonObject>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// The nested `detail` object wins; a member that is not text counts as absent.
std::optional<QString> readField(const QJsonValue &body, const QString &key)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    const QJsonValue detail = object.value(u"detail"_s);
    if (detail.isObject()) {
        const QJsonValue nested = detail.toObject().value(key);
        if (nested.isString())
            return nested.toString();
    }
    // Also reached when the nested object lacks a text `key`. Asked for `detail` itself, the value
    // here is then that object, not text, so the result is nothing.
    const QJsonValue own = object.value(key);
    if (own.isString())
        return own.toString();
    return std::nullopt;
}

} // namespace

std::optional<QString> tolvanErrorCode(const QJsonValue &body) { return readField(body, u"code"_s); }

std::optional<QString> tolvanErrorDetail(const QJsonValue &body) { return readField(body, u"detail"_s); }

} // namespace korvo

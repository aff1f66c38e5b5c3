#include "features/auth/data/flme.h"

#include "core/url/urlencoding.h"


namespace korvo {
using namespace Qt::StringLiterals;

namespace {

QString textOf(const QJsonValue &value) { return value.isString() ? value.toString() : QString(); }

} // namespace

FlMe FlMe::fromJson(const OrderedJsonObject &object)
{
    FlMe me;
    const QJsonValue username = object.value(u"username"_s);
    me.username = username.isString() ? username.toString() : textOf(object.value(u"subject"_s));
    me.email = textOf(object.value(u"email"_s));
    me.claims = parseFlClaims(object);
    if (const QJsonValue demo = object.value(u"demo"_s); demo.isBool())
        me.demo = demo.toBool();
    return me;
}

QString buildLoginUrl(const QString &baseUrl, const QString &identityProvider, const QString &loginHint,
                      const QString &returnTo)
{
    QList<QPair<QString, QString>> pairs{{u"return_to"_s, returnTo}};
    if (!identityProvider.isEmpty())
        pairs.append({u"identity_provider"_s, identityProvider});
    if (!loginHint.isEmpty())
        pairs.append({u"login_hint"_s, loginHint});
    QString base = baseUrl;
    if (base.endsWith(u'/'))
        base.chop(1);
    return base + u"/auth/login?"_s + QString::fromLatin1(url::encodeQuery(pairs));
}

} // namespace korvo

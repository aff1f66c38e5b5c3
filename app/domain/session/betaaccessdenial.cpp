/*
 * Turns a 403 answer into a BetaAccessDenial and keeps the first one. parseBetaAccessDenial finds
 * the object that carries the marker and passes its address through safeProductionUrl, which falls
 * back to the build's own address whenever a check fails. The notifier takes a denial only while
 * it holds none, so clear must run before another can replace it.
 */
#include "domain/session/betaaccessdenial.h"

#include <QJsonObject>
#include <QUrl>

namespace korvo {
using namespace Qt::StringLiterals;

QString BetaAccessDenial::toString() const { return u"BetaAccessDenial("_s + productionUrl + u')'; }

BetaAccessSites betaAccessSites()
{
    return {QStringLiteral(KORVO_WEB_APP_URL), QStringLiteral(KORVO_WEB_DOMAIN)};
}

namespace {

// Only an https address without user information on the maker's domain.
QString safeProductionUrl(const QJsonValue &value, const BetaAccessSites &sites)
{
    if (!value.isString())
        return sites.productionUrl;
    const QUrl url(value.toString().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return sites.productionUrl;
    if (url.scheme().toLower() != u"https"_s || !url.userInfo().isEmpty())
        return sites.productionUrl;
    const QString host = url.host().toLower();
    const QString domain = sites.webDomain.toLower();
    // The leading dot limits the suffix match to real subdomains: for the domain d.test, a.d.test
    // passes but xd.test does not.
    if (host != domain && !host.endsWith(u'.' + domain))
        return sites.productionUrl;
    return url.toString(QUrl::FullyEncoded | QUrl::NormalizePathSegments);
}

} // namespace

std::optional<BetaAccessDenial> parseBetaAccessDenial(int status, const QJsonValue &body, const BetaAccessSites &sites)
{
    if (status != 403 || !body.isObject())
        return std::nullopt;
    const QString marker = u"beta_access_required"_s;
    QJsonObject source = body.toObject();
    const QJsonValue detail = source.value(u"detail"_s);
    // When both levels carry the marker the inner object wins, and the message and address are
    // then read from it alone.
    if (detail.isObject() && detail.toObject().value(u"error"_s) == QJsonValue(marker))
        source = detail.toObject();
    if (source.value(u"error"_s) != QJsonValue(marker))
        return std::nullopt;
    const QJsonValue message = source.value(u"message"_s);
    return BetaAccessDenial{message.isString() ? message.toString().trimmed() : QString(),
                            safeProductionUrl(source.value(u"productionUrl"_s), sites)};
}

void BetaAccessDenialNotifier::deny(BetaAccessDenial denial)
{
    if (!state())
        setState(std::move(denial));
}

} // namespace korvo

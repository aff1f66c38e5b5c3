/*
 * Maps an https link to a site and a screen, or to nothing when no rule fits. The host decides
 * first: the short-link domain opens the alerts of the current site, and a host under the maker
 * domain is judged by the labels in front of that domain. One label is a site, or the web app for
 * login links; two labels beginning with alerts mean a site's alerts. Path and query are split
 * while still percent-encoded and decoded afterwards, so escaped separators cannot change the
 * structure.
 */
#include "core/deeplinks/deeplinkresolver.h"

#include "core/config/grafanaconfig.h"
#include "core/config/buildsettings.h"

#include <QList>
#include <QStringList>

#include <algorithm>

#include <utility>

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

// Query parameters as the web app reads them: form-decoded ("+" is a space),
// the last value of a repeated key in the place of its first, pairs without
// a key left out.
using QueryParameters = QList<std::pair<QString, QString>>;

QString decodeQueryComponent(QString text)
{
    // Pluses go first: a%2Bb+c becomes a%2Bb c and then a+b c, so an escaped plus survives.
    text.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QueryParameters queryParameters(const QUrl &link)
{
    QueryParameters out;
    const QString query = link.query(QUrl::FullyEncoded);
    for (const QString &pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq == 0)
            continue;
        const QString key = decodeQueryComponent(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decodeQueryComponent(pair.mid(eq + 1));
        // For a=1&b=2&a=3 the third pair overwrites the first, giving a=3 and then b=2.
        auto it = std::find_if(out.begin(), out.end(), [&key](const auto &p) { return p.first == key; });
        if (it != out.end())
            it->second = value;
        else
            out.emplace_back(key, value);
    }
    return out;
}

QString valueOf(const QueryParameters &query, QStringView key)
{
    for (const auto &[k, v] : query) {
        if (k == key)
            return v;
    }
    return {};
}

// Path segments decoded once, empty ones left out.
QStringList pathSegments(const QUrl &link)
{
    QStringList out;
    // An escaped slash stays inside its segment: /d/a%2Fb gives d and a/b, and isRouteParameter()
    // then refuses a/b.
    for (const QString &segment : link.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts))
        out << QUrl::fromPercentEncoding(segment.toUtf8());
    return out;
}

// A decoded path segment that may become one segment of an in-app location:
// no dot segment, no separator and no control character.
bool isRouteParameter(const QString &segment)
{
    if (segment == u"."_s || segment == u".."_s)
        return false;
    return std::none_of(segment.begin(), segment.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
}

// valueOf() answers an empty text for an absent key, so absent and empty count alike.
bool hasText(const QueryParameters &query, QStringView key) { return !valueOf(query, key).isEmpty(); }

bool isResetLink(const QueryParameters &query)
{
    return valueOf(query, u"reset") == u"1"_s && hasText(query, u"email") && hasText(query, u"code");
}

bool isInviteLink(const QueryParameters &query)
{
    return valueOf(query, u"invite") == u"1"_s && hasText(query, u"email") && hasText(query, u"token");
}

bool isHostUnder(const QString &host, const QString &domain)
{
    // The dot keeps the match on a label boundary: under maker.test, a.maker.test matches but
    // amaker.test and maker.test itself do not.
    return !domain.isEmpty() && host.endsWith(u'.' + domain);
}

} // namespace

DeepLinkDomains buildDeepLinkDomains()
{
    return {QString::fromUtf8(build::shortLinkDomain), QString::fromUtf8(build::makerDomain)};
}

bool isReservedHostLabel(const QString &label)
{
    static const QStringList reserved{u"korvo"_s, u"korvo-beta"_s, u"auth"_s, u"tolvan"_s, u"api"_s, u"www"_s};
    return reserved.contains(label);
}

std::optional<NavigationTarget> deepLinkLocation(const QUrl &link, const DeepLinkDomains &domains)
{
    if (!link.isValid() || link.scheme().toLower() != u"https"_s)
        return std::nullopt;
    const QString host = link.host(QUrl::EncodeUnicode).toLower();
    const QStringList segments = pathSegments(link);

    const QString shortDomain = domains.shortLinkDomain.toLower();
    if (!shortDomain.isEmpty() && (host == shortDomain || isHostUnder(host, shortDomain)))
        return NavigationTarget{std::nullopt, RouteKey::alertList()};

    const QString makerDomain = domains.makerDomain.toLower();
    if (!isHostUnder(host, makerDomain))
        return std::nullopt;
    // The suffix test above keeps this length from going negative. With maker.test,
    // alerts.acme.maker.test has 22 - 10 - 1 = 11 leading characters, giving alerts and acme.
    const QStringList labels = host.first(host.size() - makerDomain.size() - 1).split(u'.');

    if (labels.size() == 2 && labels[0] == u"alerts"_s) {
        if (isReservedHostLabel(labels[1]) || !isSiteSlug(labels[1]))
            return std::nullopt;
        return NavigationTarget{labels[1], RouteKey::alertList()};
    }
    if (labels.size() != 1)
        return std::nullopt;
    const QString &label = labels[0];

    const QueryParameters query = queryParameters(link);
    // Tested before the reserved labels are refused below, because korvo and korvo-beta are among
    // them.
    if ((label == u"korvo"_s || label == u"korvo-beta"_s) && segments.size() == 1 && segments[0] == u"login"_s &&
        (isResetLink(query) || isInviteLink(query)))
        return NavigationTarget{std::nullopt, RouteKey::login(query)};

    if (label.isEmpty() || isReservedHostLabel(label) || !isSiteSlug(label))
        return std::nullopt;
    // Segments after the uid are ignored; a path of /d alone falls through to the dashboard list.
    if (segments.size() >= 2 && segments[0] == u"d"_s) {
        if (!isRouteParameter(segments[1]))
            return std::nullopt;
        return NavigationTarget{label, RouteKey::dashboard(segments[1])};
    }
    return NavigationTarget{label, RouteKey::dashboardList()};
}

std::optional<NavigationTarget> deepLinkLocation(const QUrl &link)
{
    static const DeepLinkDomains domains = buildDeepLinkDomains();
    return deepLinkLocation(link, domains);
}

} // namespace korvo

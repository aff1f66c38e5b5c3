/*
 * Decides from a snapshot of the session whether a navigation must go elsewhere. globalRedirect
 * tries its rules in order: beta access, login links, session state, settings paths, then site
 * sync and team rights. The wanted page travels through /splash and /login in the "from" query
 * value, and safeDest checks it both when it is written and when it is read back.
 */
#include "routing/redirects.h"

#include "routing/routetable.h"

#include <QUrl>

#include <algorithm>

namespace korvo::routing {

using namespace Qt::StringLiterals;

namespace {

const QString kLogin = u"/login"_s;
const QString kSplash = u"/splash"_s;
const QString kBetaAccess = u"/beta-access"_s;
const QString kPartnersPrefix = u"/team/partners/"_s;

// Calling an empty std::function would throw, so an unset check counts as a refusal.
bool has(const std::function<bool(const QString &)> &check, const QString &value)
{
    return check && check(value);
}

} // namespace

std::optional<QString> safeDest(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QString &t = *text;
    // After two leading slashes QUrl reads a host, not a path.
    if (!t.startsWith(u'/') || t.startsWith(u"//"))
        return std::nullopt;
    if (t.contains(u'\\'))
        return std::nullopt;
    if (std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; }))
        return std::nullopt;
    const QUrl url(t);
    if (!url.isValid() || !url.scheme().isEmpty() || !url.host().isEmpty())
        return std::nullopt;
    // Going back to /login or /splash after sign-in would redirect again, and "/" is already what
    // returnTo falls back to.
    if (t == kLogin || t == kSplash || t == u"/"_s)
        return std::nullopt;
    return t;
}

QString returnTo(const std::optional<QString> &text)
{
    return safeDest(text).value_or(u"/"_s);
}

QString fromQuery(const std::optional<QString> &text)
{
    const std::optional<QString> dest = safeDest(text);
    return dest ? u"?from="_s + encodeQueryComponent(*dest) : QString();
}

std::optional<QString> authRedirect(const std::optional<QString> &returnTo, bool signedIn, const QString &location,
                                    bool restoring)
{
    // A restoring session that opens /alerts goes to /splash with /alerts as "from"; once it
    // settles, the branches below lead to /alerts or carry it on to /login.
    if (restoring)
        return location == kSplash ? std::nullopt : std::optional<QString>(kSplash + fromQuery(returnTo));
    if (signedIn) {
        if (location == kLogin || location == kSplash)
            return routing::returnTo(returnTo);
        return std::nullopt;
    }
    return location == kLogin ? std::nullopt : std::optional<QString>(kLogin + fromQuery(returnTo));
}

RedirectDecision globalRedirect(const RedirectSnapshot &s, const ParsedLocation &location)
{
    const QString &path = location.path;
    if (s.betaAccessDenied)
        return {path == kBetaAccess ? std::nullopt : std::optional<QString>(kBetaAccess), std::nullopt};
    if (path == kBetaAccess)
        return {s.restoring ? kSplash : s.signedIn ? u"/"_s : kLogin, std::nullopt};

    // Must come before authRedirect, which would send a signed-in user away from /login and lose
    // the link's query.
    if (path == kLogin) {
        const auto reset = s.isResetLink ? s.isResetLink : routing::isResetLink;
        const auto invite = s.isInviteLink ? s.isInviteLink : routing::isInviteLink;
        if (reset(location.query) || invite(location.query))
            return {};
    }

    // /splash and /login pass on the address they already carry instead of wrapping themselves; an
    // explicit sign-out records none, so the next sign-in lands on "/".
    std::optional<QString> from;
    if (path == kSplash || path == kLogin)
        from = location.value(u"from");
    else if (!s.explicitSignOut)
        from = location.text;
    if (std::optional<QString> to = authRedirect(from, s.signedIn, path, s.restoring))
        return {to, std::nullopt};

    if (path.startsWith(u"/settings/") && !(s.settingsRouteFor && s.settingsRouteFor(path)))
        return {u"/settings"_s, std::nullopt};

    RedirectDecision decision;
    if (!s.signedIn)
        return decision;
    // An unset client id also differs from the slug. The sync stays in the decision even when a
    // rule below sets a location.
    if (s.activeSiteSlug && s.currentClientId != s.activeSiteSlug)
        decision.setCurrentClientId = s.activeSiteSlug;
    if (path.startsWith(u"/team") && s.activeSiteSlug && !has(s.canManageTeam, *s.activeSiteSlug)) {
        decision.location = u"/"_s;
        return decision;
    }
    if (path.startsWith(kPartnersPrefix)) {
        // A partner that is not one clean segment names no page; it is never checked.
        const std::optional<QString> partner = decodePathParameter(path.mid(kPartnersPrefix.size()));
        if (partner && !has(s.canManagePartnerTeam, *partner))
            decision.location = u"/team"_s;
    }
    return decision;
}

} // namespace korvo::routing

/*
 * Follows redirects hop by hop until a location leads to itself, asking the global step first,
 * even where no route matches, and the matched routes only when it gives nothing.
 */
#include "routing/routeresolver.h"

namespace korvo::routing {

namespace {

Resolution errorResolution(const QString &location)
{
    RouteMatch error;
    error.kind = RouteKind::routeError;
    error.branch = kFullWindow;
    error.matchedPath = location;
    return {location, {error}};
}

} // namespace

Resolution resolveLocation(const RouteTable &table, const QString &location, const RedirectStep &globalRedirect,
                           int limit)
{
    ParsedLocation current = parseLocation(location);
    QStringList history{current.text};
    for (;;) {
        const QList<RouteMatch> chain = table.match(current);
        std::optional<QString> next = globalRedirect ? globalRedirect(current) : std::nullopt;
        if (!next && !chain.isEmpty())
            next = table.routeRedirect(chain);
        const ParsedLocation target = next ? parseLocation(*next) : current;
        // A redirect to the current location counts as stable, not as a loop.
        if (target.text == current.text) {
            if (chain.isEmpty())
                return errorResolution(current.text);
            return {current.text, chain};
        }
        // The history includes the start, so redirect n sees size n: with a limit of 5, the sixth
        // fails.
        if (history.contains(target.text) || history.size() > limit)
            return errorResolution(history.first());
        history.append(target.text);
        current = target;
    }
}

} // namespace korvo::routing

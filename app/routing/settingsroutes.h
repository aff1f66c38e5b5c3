#pragma once
// What the router needs of the settings registry: the sections in registry
// order, their sub-pages and whether each is visible right now.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvo::routing {

struct SettingsChildInfo {
    QString id;
    std::function<bool()> visible; // empty: the child has no visibility of its own
};

struct SettingsSectionInfo {
    QString id;
    std::function<bool()> visible; // empty: always visible
    QList<SettingsChildInfo> children;
};

// The (section, child?) that a path under "/settings" names.
struct SettingsRoute {
    QString section;
    std::optional<QString> child;
    friend bool operator==(const SettingsRoute &, const SettingsRoute &) = default;
};

// The navigation extra that carries the title of the section to go back to.
struct SettingsBackTo {
    QString title;
};

// The section id and, when given, the child id of a path below "/settings/"
// (no query): empty segments are dropped; none for "/settings" itself, a
// path outside it, or no or more than two segments below it.
struct SettingsPathIds {
    QString section;
    std::optional<QString> child;
};
[[nodiscard]] std::optional<SettingsPathIds> settingsPathIds(const QString &path);

// The route that `path` names among `sections`: nothing for "/settings"
// itself, more than two segments below it, or an unknown section or child.
[[nodiscard]] std::optional<SettingsRoute> settingsRouteForSections(const QList<SettingsSectionInfo> &sections,
                                                                    const QString &path);

} // namespace korvo::routing

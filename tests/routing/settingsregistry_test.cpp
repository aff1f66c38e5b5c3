// The settings registry: registration order and the paths it recognises.
#include "routing/settingsregistry.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Namespace scope matters here: the section's child stores this provider's address, which must
// outlive each registry, and a test compares that address. It yields false, yet the route table
// still expects the child's path to resolve, so matching a path does not consult visibility.
const Provider<bool> contactMethodsVisible(u"contactMethodsVisible"_s, [](Ref &) { return false; });

// Registered out of order on purpose: the number decides.
SettingsRegistry threeSections()
{
    SettingsRegistry registry;
    registry.add(20, SettingsSection{.id = u"about"_s, .title = u"About"_s});
    registry.add(10, SettingsSection{.id = u"notifications"_s,
                                     .title = u"Notifications"_s,
                                     .children = {SettingsChild{u"contact-methods"_s, &contactMethodsVisible}}});
    registry.add(0, SettingsSection{.id = u"account"_s, .title = u"Account"_s});
    return registry;
}

QStringList idsOf(const SettingsRegistry &registry)
{
    QStringList ids;
    for (const SettingsSection &section : registry.sections())
        ids.append(section.id);
    return ids;
}

// Flattens a route to "section" or "section/child", and an absent one to "none", so that a table
// row can hold the expected outcome as plain text.
std::string show(const std::optional<korvo::SettingsRoute> &route)
{
    if (!route)
        return "none";
    // The parentheses are needed because + binds tighter than ?:.
    return route->section.id.toStdString() + (route->child ? "/" + route->child->id.toStdString() : "");
}

} // namespace

TEST(SettingsRegistry, SectionsInRegistrationOrder)
{
    const SettingsRegistry registry = threeSections();
    EXPECT_EQ(idsOf(registry), (QStringList{u"account"_s, u"notifications"_s, u"about"_s}));
    EXPECT_EQ(registry.sections().first().visible, &alwaysVisible) << "visible by default";
    ProviderContainer container;
    EXPECT_TRUE(container.read(alwaysVisible));
    EXPECT_EQ(registry.sections().at(1).children.first().visible, &contactMethodsVisible);
}

TEST(SettingsRegistry, ASecondRegistrationOfAnIdReplacesTheFirstAndSamePlacesKeepTheirOrder)
{
    SettingsRegistry registry = threeSections();
    registry.add(0, SettingsSection{.id = u"account"_s, .title = u"Account"_s});
    EXPECT_EQ(idsOf(registry), (QStringList{u"account"_s, u"notifications"_s, u"about"_s})) << "registered twice";

    // The replacement brings its own number, so notifications moves from 10 to 30 and lands last.
    // The new help section ties with about at 20 and follows it, having been added later.
    registry.add(30, SettingsSection{.id = u"notifications"_s, .title = u"Alarms"_s});
    registry.add(20, SettingsSection{.id = u"help"_s});
    EXPECT_EQ(idsOf(registry), (QStringList{u"account"_s, u"about"_s, u"help"_s, u"notifications"_s}));
    EXPECT_EQ(registry.sections().last().title, u"Alarms"_s);
}

TEST(SettingsRegistry, RouteForEachKindOfPath)
{
    // Empty segments are ignored, so a trailing or doubled slash changes nothing. An unknown child
    // gives no route at all instead of falling back to its section, and the prefix must be the
    // whole segment "settings", which rules out "/settingsx/account".
    const struct {
        const char *path;
        const char *route;
    } table[] = {
        {"/settings/account", "account"},
        {"/settings/account/", "account"},
        {"/settings//account", "account"},
        {"/settings/notifications/contact-methods", "notifications/contact-methods"},
        {"/settings/about/licences", "none"},
        {"/settings/a/b/c", "none"},
        {"/settings/account/x/y", "none"},
        {"/settings/unknown", "none"},
        {"/settings/", "none"},
        {"/settings", "none"},
        {"/settingsx/account", "none"},
        {"/alerts", "none"},
    };
    const SettingsRegistry registry = threeSections();
    for (const auto &row : table)
        EXPECT_EQ(show(settingsRouteFor(QString::fromUtf8(row.path), registry.sections())), row.route) << row.path;
    EXPECT_EQ(show(settingsRouteFor(u"/settings/account"_s, {})), "none") << "an empty registry knows no path";
}

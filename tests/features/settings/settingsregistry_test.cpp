// The settings registry: registration order and the paths it recognises.
#include "features/settings/state/settingsregistry.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Stays false, yet the route table below expects the path to this child to resolve: recognising a
// path does not depend on visibility.
const Provider<bool> contactMethodsVisible(u"contactMethodsVisible"_s, [](Ref &) { return false; });

// Registered out of order on purpose: the number decides.
const SettingsSectionRegistration about(20, [] { return SettingsSection{.id = u"about"_s, .title = u"About"_s}; });
// These objects are constructed in the order they are written, 20, 10, 0, while the test expects
// 0, 10, 20.
const SettingsSectionRegistration notifications(10, [] {
    return SettingsSection{.id = u"notifications"_s,
                           .title = u"Notifications"_s,
                           .children = {SettingsChild{u"contact-methods"_s, &contactMethodsVisible}}};
});
const SettingsSectionRegistration account(0, [] { return SettingsSection{.id = u"account"_s, .title = u"Account"_s}; });

std::string show(const std::optional<SettingsRoute> &route)
{
    if (!route)
        return "none";
    // The parentheses matter: + binds tighter than ?:, so without them the joined text would
    // become the condition. A child gives "notifications/contact-methods", a section alone just
    // "account".
    return route->section.id.toStdString() + (route->child ? "/" + route->child->id.toStdString() : "");
}

} // namespace

TEST(SettingsRegistry, SectionsInRegistrationOrder)
{
    QStringList ids;
    for (const SettingsSection &section : settingsSections())
        ids.append(section.id);
    EXPECT_EQ(ids, (QStringList{u"account"_s, u"notifications"_s, u"about"_s}));
    // Compares addresses, so it shows which provider is the default but not its value; the
    // container read below checks that.
    EXPECT_EQ(settingsSections().first().visible, &alwaysVisible) << "visible by default";
    ProviderContainer container;
    EXPECT_TRUE(container.read(alwaysVisible));
    EXPECT_EQ(settingsSections().at(1).children.first().visible, &contactMethodsVisible);
}

TEST(SettingsRegistry, RouteForEachKindOfPath)
{
    // Empty segments are ignored, so a doubled or trailing slash still finds "account". A known
    // section followed by an unknown child gives "none" instead of falling back to the section,
    // and "settingsx" fails because the first segment must match whole.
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
    for (const auto &row : table)
        EXPECT_EQ(show(settingsRouteFor(QString::fromUtf8(row.path))), row.route) << row.path;
    // The same path resolves in the table above, so only the empty list passed here can make it
    // "none".
    EXPECT_EQ(show(settingsRouteFor(u"/settings/account"_s, {})), "none") << "an empty registry knows no path";
}

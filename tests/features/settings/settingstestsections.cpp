/*
 * Fills a settings registry with six made-up sections and wraps it in an override, so that the
 * screen tests run against known content. Visibility and summary text come from providers that the
 * sections point to, so a test changes the screen by changing view-as or summaryState. Those
 * providers live at namespace scope and therefore outlast any registry that holds their addresses.
 */
#include "settingstestsections.h"

#include "domain/session/actingas.h"
#include "routing/settingsregistry.h"

using namespace Qt::StringLiterals;

namespace korvo::test {

// Tests set this through its notifier, and notificationsSummary below passes the value on to the
// notifications section.
const NotifierProvider<SummaryState> summaryState(u"summaryState"_s, KeepAlive);

namespace {

const QUrl kBlock(u"qrc:/test/TestBlock.qml"_s);
const QUrl kNote(u"qrc:/test/TestBlockNote.qml"_s);

// Watches view-as instead of reading it once, so the section goes when view-as starts and returns
// when it ends.
const Provider<bool> securityVisible(u"securityVisible"_s, [](Ref &ref) { return !ref.watch(isActingProvider); });
// Keeps a section registered but out of sight, which lets the tests check that hidden sections are
// left out.
const Provider<bool> never(u"never"_s, [](Ref &) { return false; });
const Provider<SettingsSummary> notificationsSummary(u"notificationsSummary"_s,
                                                     [](Ref &ref) { return ref.watch(summaryState); });

} // namespace

// Registered out of display order: group and position decide.
void registerTestSettingsSections(SettingsRegistry &registry)
{
    registry.add(9, SettingsSection{.id = u"developer"_s, .title = u"Developer"_s, .icon = 0xE58A,
                                               .description = u"Logs and switches for building the app."_s,
                                               .group = SettingsGroup::adminTools, .position = 1,
                                               .blocks = {SettingsCustomBlock{kNote}}, .visible = &never});
    // The negative position sorts it ahead of "developer", which has 1 in the same group.
    registry.add(10, SettingsSection{.id = u"view-as"_s, .title = u"View as a user"_s, .icon = 0xE0BA,
                                                .description = u"See the app as someone else sees it."_s,
                                                .group = SettingsGroup::adminTools, .position = -1,
                                                .blocks = {SettingsCustomBlock{kNote}}});
    // One block names the end column and the other names none, so this is the section that can
    // fill two columns.
    registry.add(
        11, SettingsSection{.id = u"security"_s, .title = u"Sign-in & verification"_s, .icon = 0xE1FF,
                            .description = u"Passkeys, your phone and the devices that approve your sign-ins."_s,
                            .group = SettingsGroup::identity, .position = 1,
                            .blocks = {SettingsCustomBlock{kBlock}, SettingsCustomBlock{kNote, SettingsColumn::end}},
                            .visible = &securityVisible});
    registry.add(4, SettingsSection{.id = u"devices"_s, .title = u"Devices"_s, .icon = 0xE3A2,
                                               .description = u"Where you are signed in."_s,
                                               .group = SettingsGroup::alerts, .position = 1,
                                               .blocks = {SettingsCustomBlock{kNote}}});
    // The only section here with a summary and a child page. Tests reach the child by the id
    // "contact-methods" and expect its title as the page title.
    registry.add(
        3, SettingsSection{.id = u"notifications"_s, .title = u"Notifications"_s, .icon = 0xE224,
                           .description = u"How alarms reach you."_s, .group = SettingsGroup::alerts, .position = 0,
                           .blocks = {SettingsCustomBlock{kNote}}, .summary = &notificationsSummary,
                           .children = {SettingsChild{u"contact-methods"_s, nullptr, u"Ways to reach you"_s,
                                                      u"Phones and addresses for alarms."_s, 0xE10F, kNote}}});
    // The only section marked quick. quickSettingsSection throws when it finds two, so no other
    // test section may set the flag.
    registry.add(2, SettingsSection{.id = u"appearance"_s, .title = u"Appearance"_s, .icon = 0xE11E,
                                               .description = u"Theme and motion."_s,
                                               .group = SettingsGroup::display, .position = 0,
                                               .blocks = {SettingsCustomBlock{kBlock}, SettingsCustomBlock{kNote}},
                                               .quick = true});
}

Override testSettingsSections()
{
    // Each call builds a new registry, so containers don't share one. It is filled first and then
    // handed over as const, with the override sharing ownership.
    auto registry = std::make_shared<SettingsRegistry>();
    registerTestSettingsSections(*registry);
    return overrideWithValue(settingsRegistryProvider, std::shared_ptr<const SettingsRegistry>(registry));
}

} // namespace korvo::test

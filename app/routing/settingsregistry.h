#pragma once
// The settings registry: every section of the settings, in one fixed order.
// Features add their sections from their register function, which start-up
// calls before it makes the container:
//
//   void registerAccount(korvo::FeatureRegistries &registries)
//   {
//       registries.settings.add(10, korvo::SettingsSection{.id = u"account"_s, .title = u"Account"_s});
//   }
//
// The number is the section's place in the registry (ascending). It lives
// next to the screen registry, so a feature adds a section without
// depending on the settings feature that draws them.

#include "routing/settingssection.h"

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

// Sections by their place. The app's is held by settingsRegistryProvider; a
// test may make its own.
class SettingsRegistry {
public:
    // Puts `section` at place `order`, replacing a section registered earlier
    // with the same id, so registering twice changes nothing.
    void add(int order, SettingsSection section);
    // By place; sections with the same place in the order they came.
    [[nodiscard]] const QList<SettingsSection> &sections() const { return m_sections; }

private:
    QList<int> m_orders; // the place of each of m_sections
    QList<SettingsSection> m_sections;
};

// The app's sections: start-up overrides this with the registry the
// features filled; without an override there is none.
extern const Provider<std::shared_ptr<const SettingsRegistry>> settingsRegistryProvider;

// The sections offered now, by group then position. Watches every section's
// visibility, so it follows sign-in, view-as sessions and site changes.
extern const Provider<QList<SettingsSection>> visibleSettingsSectionsProvider;
// `sections` kept where `visible` says so, by group then position.
[[nodiscard]] QList<SettingsSection> visibleSettingsSections(const QList<SettingsSection> &sections,
                                                             const std::function<bool(const Provider<bool> &)> &visible);

// The section drawn inline on the hub, whatever its visibility; none while
// no quick section is registered. More than one is a defect of the registry
// (std::logic_error).
[[nodiscard]] std::optional<SettingsSection> quickSettingsSection(const QList<SettingsSection> &sections);

// The label of a group on the hub and in the index; none for identity.
[[nodiscard]] std::optional<QString> settingsGroupLabel(SettingsGroup group);
// The caption under a group's label: "Only administrators see this" for the admin tools.
[[nodiscard]] std::optional<QString> settingsGroupCaption(SettingsGroup group);

[[nodiscard]] std::optional<SettingsSection> sectionById(const QList<SettingsSection> &sections, const QString &id);
[[nodiscard]] std::optional<SettingsChild> childById(const SettingsSection &section, const QString &id);

// What a settings path names.
struct SettingsRoute {
    SettingsSection section;
    std::optional<SettingsChild> child;
};

// The (section, child?) of a path below "/settings/" (no query): empty
// segments are dropped; none for zero or more than two segments, an unknown
// section or child, or a path outside "/settings/" ("/settings" included).
[[nodiscard]] std::optional<SettingsRoute> settingsRouteFor(const QString &path,
                                                            const QList<SettingsSection> &sections);

} // namespace korvo

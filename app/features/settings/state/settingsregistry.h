#pragma once
// The settings registry: every section of the settings, in one fixed order.
// Sections register themselves from the file that defines them:
//
//   namespace {
//   const korvo::SettingsSectionRegistration account(10, [] {
//       return korvo::SettingsSection{.id = u"account"_s, .title = u"Account"_s};
//   });
//   }
//
// The number is the section's place in the registry (ascending, unique). The
// registration runs at static initialisation, so it must sit in a file that
// the application links for other reasons too (the one defining the
// section's providers), or the linker drops it with its static library.

#include "features/settings/state/settingssection.h"

#include <functional>
#include <optional>

namespace korvo {

class SettingsSectionRegistration {
public:
    SettingsSectionRegistration(int order, std::function<SettingsSection()> make);
};

// The registered sections by their order; each made once, on first use.
[[nodiscard]] const QList<SettingsSection> &settingsSections();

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
[[nodiscard]] std::optional<SettingsRoute> settingsRouteFor(const QString &path);
[[nodiscard]] std::optional<SettingsRoute> settingsRouteFor(const QString &path,
                                                            const QList<SettingsSection> &sections);

} // namespace korvo

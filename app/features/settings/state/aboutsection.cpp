/*
 * Describes the "about" section as data: cards, links and the providers that feed them. Patch
 * number and version come from asynchronous sources; aboutPatch and aboutSummary are plain
 * functions that reduce these to text, and the providers wrap them so that a changed source
 * recomputes the result. The section itself holds only pointers to the providers, not their
 * values.
 */
#include "features/settings/state/aboutsection.h"

#include "core/config/configproviders.h"
#include "core/device/appversion.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t aboutIcon = 0xE0F9; // Lucide, info
constexpr char32_t privacyIcon = 0xE1FF; // Lucide, a shield
constexpr char32_t termsIcon = 0xE0CC;   // Lucide, a file of text

// Derived from the provider that also fills the row, so the patch row is visible just when it has
// a number.
const Provider<bool> aboutPatchShownProvider(u"aboutPatchShownProvider"_s,
                                             [](Ref &ref) { return ref.watch(aboutPatchProvider).has_value(); });

const Provider<QUrl> privacyUrlProvider(u"privacyUrlProvider"_s,
                                        [](Ref &ref) { return QUrl(ref.watch(appConfigProvider)->privacyUrl()); });
const Provider<QUrl> termsUrlProvider(u"termsUrlProvider"_s,
                                      [](Ref &ref) { return QUrl(ref.watch(appConfigProvider)->termsUrl()); });

} // namespace

std::optional<QString> aboutPatch(const AsyncValue<CodePushStatus> &status)
{
    // Checked before the value, because an AsyncValue can still carry an earlier one while it
    // reloads or after a failure. A stale patch number is therefore not shown.
    if (status.isLoading() || status.hasError())
        return std::nullopt;
    const CodePushStatus *current = status.valueOrNull();
    // Two things can be absent: the status itself, and the patch within it.
    if (!current || !current->patch)
        return std::nullopt;
    return QString::number(*current->patch);
}

const Provider<std::optional<QString>> aboutPatchProvider(
    u"aboutPatchProvider"_s, [](Ref &ref) { return aboutPatch(ref.watch(codePushStatusProvider)); }, KeepAlive);

SettingsSummary aboutSummary(bool updateReady, const AsyncValue<QString> &version,
                             const AsyncValue<CodePushStatus> &codePush)
{
    if (updateReady)
        return SettingsSummary{abouttexts::updateReady, false};
    // Comes before the value check, so a failed reload reads "Unknown" here while the Version row
    // keeps the last known text.
    if (version.hasError())
        return SettingsSummary{abouttexts::unknown, true};
    const QString *text = version.valueOrNull();
    if (!text)
        return SettingsSummary{};
    // Version 2.4.0 with patch 3 gives "v2.4.0 · patch 3"; while the patch status loads it is just
    // "v2.4.0".
    QString line = u"v"_s + *text;
    if (const std::optional<QString> patch = aboutPatch(codePush))
        line += u" \u00B7 patch "_s + *patch;
    return SettingsSummary{line, false};
}

const Provider<SettingsSummary> aboutSummaryProvider(
    u"aboutSummaryProvider"_s,
    [](Ref &ref) {
        // All three are watched on each run, even when a waiting update alone decides the text, so
        // a change in any of them recomputes the summary.
        return aboutSummary(ref.watch(updateReadyProvider), ref.watch(appVersionProvider),
                            ref.watch(codePushStatusProvider));
    },
    KeepAlive);

const Provider<std::optional<QString>> aboutVersionTextProvider(u"aboutVersionTextProvider"_s, [](Ref &ref) {
    const AsyncValue<QString> version = ref.watch(appVersionProvider);
    // Points into the local `version`, so the text is copied into the optional before returning.
    const QString *text = version.valueOrNull();
    return text ? std::optional<QString>(*text) : std::nullopt;
});

SettingsSection aboutSection()
{
    namespace texts = abouttexts;
    // The rows and links store addresses of providers. These are namespace-scope constants, so the
    // addresses outlive the returned section; a local provider would not.
    SettingsValue version{.label = texts::versionRow, .value = &aboutVersionTextProvider};
    SettingsValue patch{.label = texts::patchRow, .value = &aboutPatchProvider, .visible = &aboutPatchShownProvider};
    SettingsLink privacy{.label = texts::privacy, .icon = privacyIcon, .uri = &privacyUrlProvider};
    SettingsLink terms{.label = texts::terms, .icon = termsIcon, .uri = &termsUrlProvider};
    return SettingsSection{
        .id = u"about"_s,
        .title = texts::title,
        .icon = aboutIcon,
        .description = texts::description,
        .group = SettingsGroup::support,
        .position = 1,
        .blocks =
            {
                SettingsCustomBlock{QUrl(u"qrc:/qt/qml/Korvo/Settings/AboutIdentityBlock.qml"_s),
                                    SettingsColumn::start, nullptr},
                SettingsCardBlock{texts::versionCard, {version, patch}, SettingsColumn::start, nullptr},
                SettingsCardBlock{texts::legalCard, {privacy, terms}, SettingsColumn::end, nullptr},
            },
        .summary = &aboutSummaryProvider,
    };
}

} // namespace korvo

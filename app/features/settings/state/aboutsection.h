#pragma once
// The "about" settings section: the brand card, the version and the running
// code-push patch, and the legal links. Its status line tells of an update
// waiting for a restart before anything else.

#include "core/kernel/providers.h"
#include "core/update/codepush.h"
#include "routing/settingssection.h"

#include <QString>

#include <optional>

namespace korvo {

namespace abouttexts {
inline const QString title = QStringLiteral("About");
inline const QString description = QStringLiteral("Version and the legal bits.");
inline const QString brandTitle = QStringLiteral("Fernlo");
inline const QString brandSubtitle = QStringLiteral("by Fernlo Technologies");
inline const QString brandLabel = QStringLiteral("Fernlo, by Fernlo Technologies");
inline const QString versionCard = QStringLiteral("Version");
inline const QString versionRow = QStringLiteral("Version");
inline const QString patchRow = QStringLiteral("Patch");
inline const QString legalCard = QStringLiteral("Legal");
inline const QString privacy = QStringLiteral("Privacy Policy");
inline const QString terms = QStringLiteral("Terms of Service");
inline const QString updateReady = QStringLiteral("Update ready");
inline const QString unknown = QStringLiteral("Unknown");
} // namespace abouttexts

[[nodiscard]] SettingsSection aboutSection();

// The running patch number in decimal; none while the status loads or
// failed, and without a patch.
[[nodiscard]] std::optional<QString> aboutPatch(const AsyncValue<CodePushStatus> &status);
extern const Provider<std::optional<QString>> aboutPatchProvider;

// First match: "Update ready" while an update waits; "Unknown" with attention
// while the version is in error; the empty summary before the version text;
// else "v" + version, then " · patch " + the patch number when there is one.
[[nodiscard]] SettingsSummary aboutSummary(bool updateReady, const AsyncValue<QString> &version,
                                           const AsyncValue<CodePushStatus> &codePush);
extern const Provider<SettingsSummary> aboutSummaryProvider;

// The "Version" row: the version text, the last known one while it reloads
// or after a failure; none before the first.
extern const Provider<std::optional<QString>> aboutVersionTextProvider;

} // namespace korvo

#pragma once
// The developer settings section: tools for the device at hand, offered only
// by builds whose configuration is not the production one. Its one tool is
// the log viewer, a child page of the section.

#include "core/kernel/providers.h"
#include "routing/settingssection.h"

#include <QString>

namespace korvo {

namespace developertexts {
inline const QString sectionTitle = QStringLiteral("Developer");
inline const QString sectionDescription = QStringLiteral("Beta build tools on this device.");
inline const QString cardTitle = QStringLiteral("Developer");
inline const QString viewLogs = QStringLiteral("View logs");
inline const QString logsTitle = QStringLiteral("Logs");
inline const QString logsDescription = QStringLiteral("The app's own log for this session.");
} // namespace developertexts

inline constexpr char32_t developerSectionIcon = 0xE58A;
inline constexpr char32_t developerLogsIcon = 0xE0CC;

// The log viewer's place: the card's navigation target below "/settings/".
inline const QString developerLogsTarget = QStringLiteral("developer/logs");
[[nodiscard]] QString developerLogsPath();

// True exactly when the app's configuration is not the production one.
extern const Provider<bool> developerSectionVisibleProvider;

[[nodiscard]] SettingsSection developerSection();

} // namespace korvo

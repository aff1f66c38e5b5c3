#pragma once
// The "help" settings section ("Help & feedback"): reporting a problem (not
// offered while reporting is suppressed), the user's reports, and the
// support page.

#include "core/kernel/providers.h"
#include "routing/settingssection.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace korvo {

namespace helptexts {
inline const QString title = QStringLiteral("Help & feedback");
inline const QString description =
    QStringLiteral("Get help from our team, and see what happened to the problems you have reported.");
inline const QString cardTitle = QStringLiteral("Help");
inline const QString reportProblem = QStringLiteral("Report a problem");
inline const QString reportProblemSubtitle = QStringLiteral(
    "We attach everything about the screen automatically \u2014 you do not have to explain it");
inline const QString yourReports = QStringLiteral("Your reports");
inline const QString yourReportsSubtitle = QStringLiteral("What happened to the ones you have already sent");
inline const QString contactSupport = QStringLiteral("Contact support");
} // namespace helptexts

[[nodiscard]] SettingsSection helpSection();

// "Report a problem" is offered: reporting is not suppressed.
extern const Provider<bool> reportProblemVisibleProvider;

// What the section's actions open over the window of `context`; each
// completes when what it opened is closed. The field-report views provide
// them at start-up; without them reading fails.
struct HelpFlows {
    std::function<QCoro::Task<>(QObject *context, ProviderContainer &container)> reportProblem;
    std::function<QCoro::Task<>(QObject *context)> yourReports;
};
extern const Provider<HelpFlows> helpFlowsProvider;

} // namespace korvo

#pragma once
// The texts of the commands card, the run sheet and the history: last-run
// lines, gate lines, the run banner, the history rows.

#include "domain/entities/flrole.h"
#include "features/site_ops/data/sitecommandmodels.h"
#include "features/site_ops/state/commandsteprows.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace korvo {

// The trimmed requester name, else the trimmed e-mail; none when both are blank.
[[nodiscard]] std::optional<QString> commandRequester(const CommandRun &run);

// "Never run", "Running now", or "Last run 3h ago · Partly done · by Ann".
[[nodiscard]] QString lastRunLine(const std::optional<CommandRun> &run, const QDateTime &now);
// "Needs Manager or above to run".
[[nodiscard]] QString commandRoleGateLine(FlRole floor);
// "Site gateway not ready · Needs the PLC tag", or "Not ready to run yet".
[[nodiscard]] QString commandNotReadyLine(const QStringList &reasons);

// The run sheet's banner and its colour role; no run yet is "Starting…".
struct CommandRunBanner {
    QString text;
    CommandTone::Tone tone = CommandTone::Primary;
    bool operator==(const CommandRunBanner &) const = default;
};
[[nodiscard]] CommandRunBanner commandRunBanner(const std::optional<CommandRun> &run);
// "Started 9:05 AM · by Ann"; none without a start.
[[nodiscard]] std::optional<QString> commandRunStartedLine(const CommandRun &run);
// The title of a run sheet: the given label, else the run's, else "Command".
[[nodiscard]] QString commandRunTitle(const std::optional<QString> &label, const std::optional<CommandRun> &run);

// The runs that are not pending, in order.
[[nodiscard]] QList<CommandRun> historyRuns(const QList<CommandRun> &runs);
// "Succeeded · 3h ago".
[[nodiscard]] QString historyRunTitle(const CommandRun &run, const QDateTime &now);
// "by Ann · from Vektal"; none without a part.
[[nodiscard]] std::optional<QString> historyRunSubtitle(const CommandRun &run);
[[nodiscard]] CommandTone::Tone historyRunTone(CommandRunStatus status);
// Sending, running, confirming or unknown: its steps may still report.
[[nodiscard]] bool historyRunLive(CommandRunStatus status);
[[nodiscard]] QString historyRunSpokenLabel(const CommandRun &run, const QDateTime &now, bool expanded);

// "1 run couldn't be read.", "3 runs couldn't be read."; empty for none.
[[nodiscard]] QString unreadableRunsLine(int count);
// "1 step couldn't be read."; empty for none.
[[nodiscard]] QString unreadableStepsLine(int count);

// stepUpErrorText of the failure, or `fallback` when it gives none or the
// answer itself could not be read.
[[nodiscard]] QString commandErrorText(std::exception_ptr error, const QString &fallback);

namespace commandtexts {
inline const QString cardTitle = QStringLiteral("COMMANDS");
inline const QString verificationNeeded = QStringLiteral("Verification needed");
inline const QString setupTitle = QStringLiteral("Set up two-step verification to use commands");
inline const QString setupSubtitle = QStringLiteral("A passkey on this device, then a mobile number as backup. Takes about a minute.");
inline const QString history = QStringLiteral("History");
inline const QString run = QStringLiteral("Run…");
inline const QString runConfirm = QStringLiteral("Run");
inline const QString verifiedNoRun = QStringLiteral("Verified, but the run was not started. Try again.");
inline const QString couldNotStart = QStringLiteral("Couldn't start the command. Try again.");
inline const QString couldNotReadRun = QStringLiteral("Couldn't read the run's progress yet.");
inline const QString done = QStringLiteral("Done");
inline const QString close = QStringLiteral("Close");
inline const QString historySuffix = QStringLiteral(" · History");
inline const QString historyEmpty = QStringLiteral("This command has never been run.");
inline const QString historyFailed = QStringLiteral("Couldn't read the history. Try again.");
inline const QString historyLoading = QStringLiteral("Loading the history…");
} // namespace commandtexts

} // namespace korvo

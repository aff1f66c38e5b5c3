#pragma once
// The "view-as" settings section: where a super admin starts, watches,
// changes, resumes and stops viewing the app as another user. Its page holds
// up to three cards: "Viewing as" while a session is active, "Resume" when
// the backend still holds a session from before the app restarted, and "Pick
// a person". The builders here are pure; "now" comes in.

#include "core/kernel/providers.h"
#include "domain/entities/site.h"
#include "domain/session/actingas.h"
#include "routing/settingssection.h"
#include "ui/people/lastactivity.h"
#include "ui/people/peoplepills.h"
#include "ui/viewas/viewasdirectory.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace korvo {

namespace viewassectiontexts {
inline const QString title = QStringLiteral("View as a user");
inline const QString description =
    QStringLiteral("See Korvo as another person sees it — read-only unless you allow actions.");
inline const QString viewingHeader = QStringLiteral("Viewing as");
inline const QString viewingCaption = QStringLiteral("Tap someone below to switch, or stop viewing.");
inline const QString resumeHeader = QStringLiteral("Resume");
inline const QString resumeCaption = QStringLiteral("You were viewing as someone when the app reloaded.");
inline const QString pickerHeader = QStringLiteral("Pick a person");
inline const QString pickerCaption = QStringLiteral("Search everyone, then tap a person to view as.");
inline const QString timeLeft = QStringLiteral("Time left");
inline const QString allowActions = QStringLiteral("Allow actions");
inline const QString allowActionsSubtitle =
    QStringLiteral("Off: everything is read-only. On: what you do is attributed to you, not to them.");
inline const QString stopViewing = QStringLiteral("Stop viewing");
inline const QString disabled = QStringLiteral("Disabled");
inline const QString recent = QStringLiteral("Recent");
inline const QString everyone = QStringLiteral("Everyone");
inline const QString recentFailedTitle = QStringLiteral("Couldn't load recent people");
inline const QString recentRetryLabel = QStringLiteral("Retry loading recent people");
inline const QString peopleFailedTitle = QStringLiteral("Couldn't load people");
inline const QString peopleRetryLabel = QStringLiteral("Retry loading people");
} // namespace viewassectiontexts

[[nodiscard]] SettingsSection viewAsSection();

// The viewed person's display name while a session is active; otherwise no
// status line.
extern const Provider<SettingsSummary> viewAsSummaryProvider;

// The session the backend still holds from before this run, when no session
// is active and none has ended in this run; none otherwise and on any
// failure. Read again when the session or the admin client changes.
extern const FutureProvider<std::optional<ActingAs>> resumableActingProvider;

// No session is active and there is one to resume.
extern const Provider<bool> viewAsResumeVisibleProvider;

// The "Viewing as" card.
struct ViewAsViewingContent {
    QString avatarIdentity; // the e-mail address
    bool inactive = false;  // the account is not enabled
    QString title;          // the display name
    QString subtitle;       // "<e-mail> · <role> at <site>", the e-mail only with a name
    bool disabledPill = false;
    QString spoken; // "Viewing as <name>, <role> at <site>[, disabled account]"
    QString timeLeftValue; // "<n> min"
    bool allowActions = false;
    QString stopSpoken; // "Stop viewing as <name>"
    bool operator==(const ViewAsViewingContent &other) const = default;
};

// What the "Viewing as" card reads: the session and the chosen site.
struct ViewAsViewingState {
    std::optional<ActingAs> session;
    std::optional<Site> site;
    bool operator==(const ViewAsViewingState &other) const = default;
};
extern const Provider<ViewAsViewingState> viewAsViewingStateProvider;

[[nodiscard]] ViewAsViewingContent viewAsViewingContent(const ActingAs &session, const std::optional<Site> &site,
                                                        const QDateTime &now);

// The "Resume" card's one row.
struct ViewAsResumeContent {
    QString title; // "Resume viewing as <name>"
    QString value; // "<n> min left"
    bool operator==(const ViewAsResumeContent &other) const = default;
};

[[nodiscard]] ViewAsResumeContent viewAsResumeContent(const ActingAs &session, const QDateTime &now);

// What the picker reads, as one value.
struct ViewAsPickerInput {
    QString query;
    std::optional<QList<RecentTarget>> recent;
    std::exception_ptr recentFailure; // while there is no recent list
    std::optional<ViewAsMatches> matches;
    std::exception_ptr usersFailure; // while the directory has no list
    bool operator==(const ViewAsPickerInput &other) const = default;
};
extern const Provider<ViewAsPickerInput> viewAsPickerInputProvider;

// How a part of the picker shows: nothing, a retry row, placeholder rows,
// rows, or the line that nobody matches.
enum class ViewAsPartFace { none, retry, loading, rows, empty };

// One person of the picker, recent or from the directory.
struct ViewAsPickRow {
    QString username;
    QString avatarIdentity; // the e-mail address, or the user name without one
    ds::AvatarPresence presence = ds::AvatarPresence::none;
    QString title;
    QString subtitle;
    QString value; // recent rows: how long ago
    std::optional<TeamPill> statePill;
    std::optional<TeamPill> chipPill;
    QString spoken; // "View as <name>…"
    bool busy = false; // this person's start is running
    bool operator==(const ViewAsPickRow &other) const = default;
};

struct ViewAsPicker {
    ViewAsPartFace recentFace = ViewAsPartFace::none;
    QList<ViewAsPickRow> recentRows;
    QString recentErrorText;
    bool everyoneHeader = false;
    ViewAsPartFace everyoneFace = ViewAsPartFace::loading;
    QList<ViewAsPickRow> everyoneRows;
    std::optional<QString> capText;
    QString emptyText;
    QString everyoneErrorText;
    bool operator==(const ViewAsPicker &other) const = default;
};

[[nodiscard]] ViewAsPickRow viewAsRecentRow(const RecentTarget &target, const QDateTime &now);
[[nodiscard]] ViewAsPickRow viewAsPersonRow(const ViewAsUser &user, const QDateTime &now);
[[nodiscard]] std::optional<TeamPill> viewAsChipPill(ViewAsChip chip);

// `starting` is the user name whose start is running; its rows are busy.
[[nodiscard]] ViewAsPicker viewAsPicker(const ViewAsPickerInput &input, const QDateTime &now,
                                        const std::optional<QString> &starting);

} // namespace korvo

#pragma once
// The people of the user directory as the view-as picker and the beta-access
// list show them: the derived texts of one person, the search filter with its
// cap, and the lines that stand in for rows. Pure: "now" comes in.

#include "domain/session/actingas.h"
#include "domain/session/viewasuser.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The badge of a person in the picker.
enum class ViewAsChip { disabled, noSites, superAdmin };

// At most this many people are listed; the rest are counted.
inline constexpr int kViewAsRowCap = 50;

// The people a search keeps: the first kViewAsRowCap in list order and how
// many matched in all.
struct ViewAsMatches {
    QList<ViewAsUser> rows;
    int total = 0;
    bool operator==(const ViewAsMatches &other) const = default;
};

namespace viewas {

// True for a blank query; else whether the name or the e-mail address holds
// the trimmed query, ignoring case. User names and sites are not searched.
[[nodiscard]] bool matches(const ViewAsUser &user, const QString &query);
// "Manager at North Basin"; without a role "Super admin" or "No role".
[[nodiscard]] QString roleAt(const ViewAsUser &user, const ViewAsUserSite &site);
// Every site's role, "Super admin — every site", or the no-sites sentence.
[[nodiscard]] QString rolesLine(const ViewAsUser &user);
// "ann@x.com · Manager at North Basin · +2 sites"; the e-mail alone without sites.
[[nodiscard]] QString subtitle(const ViewAsUser &user);
// The subtitle and, when the account's state is known, its last activity.
[[nodiscard]] QString subtitleAt(const ViewAsUser &user, const QDateTime &now);
// ", active, last active 5m ago"; empty when the state is unknown.
[[nodiscard]] QString spokenPresence(const ViewAsUser &user, const QDateTime &now);
// The state worth a pill of its own: not invited, invited, invite expired
// or reset required.
[[nodiscard]] std::optional<AccountState> stateBadge(const ViewAsUser &user);
[[nodiscard]] std::optional<ViewAsChip> chip(const ViewAsUser &user);

} // namespace viewas

// Leaves out the signed-in person (by user name, or by e-mail address
// ignoring case; an empty one matches nobody) and keeps those the query
// matches, in list order.
[[nodiscard]] ViewAsMatches filterViewAsUsers(const QList<ViewAsUser> &users, const QString &query,
                                              const QString &myEmail, const QString &myUsername);

// "Showing 50 of 120 — keep typing"
[[nodiscard]] QString viewAsCapText(const ViewAsMatches &result);
// "No one matches '<query>'"; the caller passes the trimmed query.
[[nodiscard]] QString viewAsNoMatch(const QString &query);
// What a list says when nobody but the signed-in person is in it.
[[nodiscard]] QString viewAsNoOneText();

// At most this many recent targets are offered.
inline constexpr int kViewAsRecentCap = 5;

// The first entry of each user name, in list order, then the first
// kViewAsRecentCap of those.
[[nodiscard]] QList<RecentTarget> recentTargetsToShow(const QList<RecentTarget> &recent);

} // namespace korvo

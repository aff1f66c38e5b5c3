#pragma once
// When a person was last active, as team screens word it: the row text
// ("Active 5m ago"), the sheet's absolute date ("Oct 3, 2026 · 3:04 PM"), the
// spoken phrase and the avatar's presence dot. Pure: "now" comes in, and its
// kind of zone (UTC or local) is the zone the dates are read in.

#include "design_system/components/rows/korvoavatar.h"
#include "domain/entities/accountstate.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvo {

// Activity is recorded from 12 October 2026, 00:00 UTC: a member without a
// recorded activity never signed in or was last active before it.
inline const QDateTime kActivityTrackedSince(QDate(2026, 10, 12), QTime(0, 0), Qt::UTC);

// Whether an account in `state` has never signed in: not invited yet, invited,
// or its invitation expired.
[[nodiscard]] bool neverSignedIn(AccountState state);

// "Just now", "5m ago", "3h ago", "Yesterday 3:04 PM", "Oct 3", "Dec 30, 2025";
// without an instant "Never" (neverSignedIn) or "Before Oct 12".
[[nodiscard]] QString lastActiveLabel(const std::optional<QDateTime> &instant, const QDateTime &now,
                                      bool neverSignedIn = true);
// "Active just now" … "Active 23h ago" within a day, else the label alone.
[[nodiscard]] QString lastActiveRowText(const std::optional<QDateTime> &instant, const QDateTime &now,
                                        bool neverSignedIn);
// "last active 5m ago", "never active", "not active since Oct 12".
[[nodiscard]] QString lastActiveSpoken(const std::optional<QDateTime> &instant, const QDateTime &now,
                                       bool neverSignedIn);
// "Oct 3, 2026 · 3:04 PM"; without an instant "Never" or "Before Oct 12, 2026".
[[nodiscard]] QString lastActiveAbsolute(const std::optional<QDateTime> &instant, const QDateTime &now,
                                         bool neverSignedIn = true);

// Inactive for a disabled account, active within the last 10 minutes, else none.
[[nodiscard]] ds::AvatarPresence avatarPresenceFor(bool enabled, const std::optional<QDateTime> &instant,
                                               const QDateTime &now, AccountState state);

} // namespace korvo

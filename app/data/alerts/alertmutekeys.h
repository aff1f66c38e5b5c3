#pragma once
// How a personal mute and a site-wide shelve show on an alert: the mute keys
// an alert answers to, whether my mutes cover it, whether it can be muted at
// all, and the stamp of a shelved alert. Pure functions over values.

#include "data/alerts/alert.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// A person's name from an actor text ("ana.ruiz@plant.example" -> "ana.ruiz"):
// the trimmed part before the last "@" when that "@" is not the first
// character and the part is not blank, else the whole text. The shelve stamp
// and the alert timeline share it.
[[nodiscard]] QString actorName(const QString &actor);

// The rule key of its "alertname" label, then the equipment key of its
// "equipment" label, each only for a label that is present and not empty.
[[nodiscard]] QStringList alertMuteKeys(const Alert &alert);
// One of the alert's mute keys is among `keys` (mine).
[[nodiscard]] bool isMutedForMe(const Alert &alert, const QSet<QString> &keys);
// The alert names its rule in the "alertname" label.
[[nodiscard]] bool canMuteForMe(const Alert &alert);
// "Shelved until 6:00 PM", "Shelved by you until 6:00 PM" (the creator is
// `me`) or "Shelved by <creator's name> until 6:00 PM". `untilClock` is the
// shelve's end as the design system's clock text (KorvoFormats::clockTime),
// which this layer cannot reach.
[[nodiscard]] QString shelvedStamp(const QString &untilClock, const std::optional<QString> &createdBy,
                                   const std::optional<QString> &me);

} // namespace korvo

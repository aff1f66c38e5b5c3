#pragma once
// What the acting-as strip says while a super admin views the app as
// someone: who, their role at the chosen site, whether actions are on and
// the minutes left.

#include "domain/entities/site.h"
#include "domain/session/actingas.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvo {

struct ActingAsStripContent {
    QString name;     // the viewed person's display name (drawn in bold)
    QString roleSite; // " · " + role label + " at " + site name (no site: the label alone)
    // "Viewing as <name> · <role><site>. Actions on|off. <n> min left."
    QString spoken;
    bool actionsOn = false;
    QString chipText;   // "Actions on" / "Actions off"
    QString chipSpoken; // "Actions on. Tap to turn actions off." …
    QString minutesText; // "<n> min left"
    QString stopSpoken;  // "Stop viewing as <name>"

    bool operator==(const ActingAsStripContent &other) const = default;
};

[[nodiscard]] ActingAsStripContent actingAsStripContent(const ActingAs &session, const std::optional<Site> &site,
                                                        const QDateTime &now);

// Below this window width the controls stand under the identity line.
inline constexpr double kActingAsStripStackedBelow = 600;

} // namespace korvo

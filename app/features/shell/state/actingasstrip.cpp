/*
 * Composes the drawn and spoken texts from one session and one moment, so both agree on role,
 * action state and minutes.
 */
#include "features/shell/state/actingasstrip.h"

using namespace Qt::StringLiterals;

namespace korvo {

ActingAsStripContent actingAsStripContent(const ActingAs &session, const std::optional<Site> &site,
                                          const QDateTime &now)
{
    ActingAsStripContent out;
    out.name = session.displayName();
    // Without a site the role is asked for with no slug, and the " at " part is left out below.
    const QString role = session.roleLabelAt(site ? std::optional<QString>(site->slug) : std::nullopt);
    out.roleSite = u" · "_s + role + (site ? u" at "_s + site->name : QString());
    out.actionsOn = session.allowActions;
    const QString minutes = QString::number(session.minutesLeft(now));
    out.minutesText = minutes + u" min left"_s;
    // For example: "Viewing as Ada · Admin at North. Actions off. 12 min left."
    out.spoken = u"Viewing as "_s + out.name + out.roleSite + u". Actions "_s + (out.actionsOn ? u"on"_s : u"off"_s)
                 + u". "_s + minutes + u" min left"_s + u"."_s;
    out.chipText = out.actionsOn ? u"Actions on"_s : u"Actions off"_s;
    out.chipSpoken = out.actionsOn ? u"Actions on. Tap to turn actions off."_s : u"Actions off. Tap to turn actions on."_s;
    out.stopSpoken = u"Stop viewing as "_s + out.name;
    return out;
}

} // namespace korvo

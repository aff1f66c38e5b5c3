/*
 * Compares the view-as session before and after a change and returns what the shell should do,
 * without doing it.
 */
#include "features/settings/state/actingastransition.h"

using namespace Qt::StringLiterals;

namespace korvo {

ActingAsTransition handleActingAsTransition(const std::optional<ActingAs> &previous,
                                            const std::optional<ActingAs> &next, std::optional<ActingStopCause> endCause)
{
    using Action = ActingAsTransition::Action;
    if (previous == next)
        return {};
    // Same user with other details changed: the view stays where it is.
    if (previous && next && previous->username == next->username)
        return {};
    if (previous && !next) {
        if (endCause == ActingStopCause::signedOut)
            return {};
        if (endCause == ActingStopCause::expired)
            return {Action::snackBarThenGoHome,
                    u"Stopped viewing as "_s + previous->displayName() + u" — the hour ran out."_s};
    }
    // Reached by a start, a switch to another user, and an end with another cause or none given.
    return {Action::goHome, {}};
}

} // namespace korvo

#include "features/settings/state/actingastransition.h"

using namespace Qt::StringLiterals;

namespace korvo {

ActingAsTransition handleActingAsTransition(const std::optional<ActingAs> &previous,
                                            const std::optional<ActingAs> &next, ActingAsEndCause endCause)
{
    using Action = ActingAsTransition::Action;
    if (previous == next)
        return {};
    if (previous && next && previous->username == next->username)
        return {};
    if (previous && !next) {
        if (endCause == ActingAsEndCause::signedOut)
            return {};
        if (endCause == ActingAsEndCause::expired)
            return {Action::snackBarThenGoHome,
                    u"Stopped viewing as "_s + previous->displayName + u" — the hour ran out."_s};
    }
    return {Action::goHome, {}};
}

} // namespace korvo

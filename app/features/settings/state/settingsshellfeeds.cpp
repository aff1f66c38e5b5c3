/*
 * Overrides the shell's own providers with settings behaviour, so the shell's feeds need no
 * include of this feature. Two of them forward a live provider through watch and follow its
 * changes; the other two hand over a fixed function for the shell to call.
 */
#include "features/settings/state/settingsshellfeeds.h"

#include "data/shellfeeds/shellfeeds.h"
#include "features/settings/state/actingastransition.h"
#include "features/settings/state/reducemotion.h"
#include "features/settings/state/wallmount.h"
#include "features/settings/state/whatsnew.h"

namespace korvo {

std::vector<Override> settingsShellFeeds()
{
    return {
        overrideWith(shellReduceMotionProvider, [](Ref &ref) { return ref.watch(reduceMotionProvider); }),
        overrideWith(shellWallMountWakeLockProvider, [](Ref &ref) { return ref.watch(wallMountWakeLockProvider); }),
        overrideWithValue(shellWhatsNewOfferProvider, WhatsNewOffer(&maybeShowWhatsNew)),
        overrideWithValue(shellActingAsTransitionProvider, ActingAsTransitionRule(&handleActingAsTransition)),
    };
}

} // namespace korvo

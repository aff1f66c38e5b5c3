/*
 * Defines the two providers through which the shell reaches the site switcher and the passkey
 * offer, each built without a value and with a message that names the override start-up has to
 * supply.
 */
#include "routing/ui/featureviews.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::shared_ptr<const SiteSwitcherViews>> siteSwitcherViewsProvider =
    unimplementedProvider<std::shared_ptr<const SiteSwitcherViews>>(
        u"siteSwitcherViewsProvider"_s,
        u"siteSwitcherViewsProvider must be overridden with the site switcher (the dashboards feature's at "
        u"start-up)."_s);

const Provider<PasskeySignInOffer> passkeySignInOfferProvider = unimplementedProvider<PasskeySignInOffer>(
    u"passkeySignInOfferProvider"_s,
    u"passkeySignInOfferProvider must be overridden with the passkey offer (the security feature's at start-up)."_s);

} // namespace korvo

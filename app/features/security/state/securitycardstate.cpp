/*
 * Builds the state of one security card from watched providers. The provider gathers the inputs
 * and securityCardState, a plain function of them, picks the parts that card uses; the rest keep
 * their defaults.
 */
#include "features/security/state/securitycardstate.h"

#include "core/passkeys/passkeybridge.h"
#include "data/sites/alertingsites.h"
#include "data/sites/clientsprovider.h"
#include "domain/session/demosession.h"
#include "features/security/state/securityoverview.h"

using namespace Qt::StringLiterals;

namespace korvo {

SecurityCardState securityCardState(const SecurityCardInputs &in)
{
    SecurityCardState state;
    state.demo = in.demo;
    state.overview = in.overview;
    switch (in.card) {
    case SecurityCard::passkeys:
        // No value yet gives a null pointer, so the first test guards the dereference, and a
        // pending check reads as not available.
        state.passkeyAvailable = in.passkeyAvailable.valueOrNull() && *in.passkeyAvailable.valueOrNull();
        break;
    case SecurityCard::mobileNumber:
        state.canSetUpAlerts = in.canSetUpAlerts;
        // The site names replace the slugs once the list arrives.
        if (const QList<Site> *sites = in.sites.valueOrNull())
            state.sites = *sites;
        break;
    case SecurityCard::approvalDevices:
    case SecurityCard::emailCodes:
    case SecurityCard::passkeyLogin:
        break;
    }
    return state;
}

const Family<Provider<SecurityCardState>, int> securityCardStateProvider =
    family<int>(u"securityCardStateProvider"_s, [](Ref &ref, int card) {
        SecurityCardInputs in;
        // The family key is the enum's number. One that matches no case still gets demo and
        // overview.
        in.card = SecurityCard(card);
        in.demo = ref.watch(demoSessionProvider);
        in.overview = ref.watch(securityOverviewProvider);
        // Watched only for the card that needs it, so a change in the site list, for example, does
        // not rebuild the passkeys card.
        if (in.card == SecurityCard::passkeys)
            in.passkeyAvailable = ref.watch(passkeyAvailableProvider);
        if (in.card == SecurityCard::mobileNumber) {
            in.canSetUpAlerts = ref.watch(canSetUpOwnAlertsProvider);
            in.sites = ref.watch(clientsProvider);
        }
        return securityCardState(in);
    });

} // namespace korvo

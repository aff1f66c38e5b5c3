#pragma once
// A card of the "Sign-in & verification" section as shared state: the
// user's security overview as it loads, the demo flag and what the card
// reads beside them (whether this device can make passkeys, whether the
// user can set up alerts and the site names). Each card watches only its
// own inputs.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "data/sites/site.h"
#include "features/security/data/securitymodels.h"

#include <QList>

namespace korvo {

enum class SecurityCard { passkeys, approvalDevices, mobileNumber, emailCodes, passkeyLogin };

struct SecurityCardState {
    bool demo = false;
    // The Passkeys card's: this device has a passkey authenticator (none
    // while it is checked, or when the check failed).
    bool passkeyAvailable = false;
    // The Mobile number card's.
    bool canSetUpAlerts = false;
    QList<Site> sites;
    AsyncValue<SecurityOverview> overview;

    // A card always shows its rows for an overview, empty ones included.
    [[nodiscard]] static bool isEmpty(const SecurityOverview &) { return false; }
    bool operator==(const SecurityCardState &) const = default;
};

struct SecurityCardInputs {
    SecurityCard card = SecurityCard::emailCodes;
    bool demo = false;
    AsyncValue<SecurityOverview> overview;
    // Only read by the cards that show them.
    AsyncValue<bool> passkeyAvailable;
    bool canSetUpAlerts = false;
    AsyncValue<QList<Site>> sites;
};

[[nodiscard]] SecurityCardState securityCardState(const SecurityCardInputs &in);

// Keyed by the card (a SecurityCard value).
extern const Family<Provider<SecurityCardState>, int> securityCardStateProvider;

} // namespace korvo

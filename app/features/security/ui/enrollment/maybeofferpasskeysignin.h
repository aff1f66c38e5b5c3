#pragma once

#include "core/kernel/providers.h"

#include <QCoroTask>

class QQuickItem;

namespace korvo {

// After a sign-in: offers passkey set-up once per install, where passkeys
// exist and the user signed in with a password (passkeyOfferWanted). The
// offer is marked shown before its dialog opens over the window of
// `context`; "Set up" runs the set-up from its passkey step. True when the
// dialog was shown. `container` must outlive the call.
QCoro::Task<bool> maybeOfferPasskeySignIn(ProviderContainer &container, QQuickItem *context);

// The shell's passkey offer (passkeySignInOfferProvider): this one,
// installed at start-up.
[[nodiscard]] Override passkeySignInOfferOverride();

} // namespace korvo

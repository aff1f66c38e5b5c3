#pragma once

#include <QCoroTask>

class QQuickItem;

namespace korvo {

class ProviderContainer;

// After a sign-in: offers passkey set-up once per install, where passkeys
// exist and the user signed in with a password (passkeyOfferWanted). The
// offer is marked shown before its dialog opens over the window of
// `context`; "Set up" runs the set-up from its passkey step. True when the
// dialog was shown. `container` must outlive the call.
QCoro::Task<bool> maybeOfferPasskeySignIn(ProviderContainer &container, QQuickItem *context);

} // namespace korvo

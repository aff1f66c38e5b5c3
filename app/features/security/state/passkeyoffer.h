#pragma once
// The offer to set up a passkey after a password sign-in: whether to make it
// (the checks before any dialog) and the dialog's texts. The view shows the
// dialog and, before it opens, marks the offer shown.

#include <QCoroTask>
#include <QString>

namespace korvo {

class ProviderContainer;

// True when the offer should be made now: the last sign-in was by password,
// the offer was never shown, no demo, no view-as, the device has a passkey
// authenticator and the account has no passkey yet (which marks the offer
// shown). A failed overview read goes to the error sink and refuses.
QCoro::Task<bool> passkeyOfferWanted(ProviderContainer &container);

struct PasskeyOfferSpec {
    QString title;          // "Use Windows Hello next time?"
    QString message;
    QString confirmLabel;   // "Set up"
};

// The dialog's texts; `web` names "a passkey" instead of "Windows Hello".
[[nodiscard]] PasskeyOfferSpec passkeyOfferSpec(bool web);

} // namespace korvo

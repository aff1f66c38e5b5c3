#pragma once
// Whether this run keeps the sign-in in memory only, because the desktop's
// secure store could not hold it (no Secret Service, a keyring that does not
// answer, or one without a usable collection). The sign-in feature sets it
// when a sign-in lands in memory; the shell tells the user once per run.

#include "core/kernel/providers.h"

#include <QString>

namespace korvo {

// The one line the shell shows about it.
[[nodiscard]] QString signInNotKeptNotice();

class SignInKeepingNotifier : public Notifier<bool> {
public:
    // False until a sign-in is kept in memory only.
    [[nodiscard]] bool build() override { return false; }
    void keptInMemoryOnly() { setState(true); }
    // True the first time it is asked while the sign-in is kept in memory
    // only, false after: the notice is shown once per run, not at each
    // token refresh or each new shell.
    [[nodiscard]] bool takeNotice();

private:
    bool m_noticeTaken = false;
};

// Lives for the whole run.
extern const NotifierProvider<SignInKeepingNotifier> signInKeepingProvider;

} // namespace korvo

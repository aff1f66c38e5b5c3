/*
 * Holds the wording of the notice about a sign-in kept in memory only, and lets that notice
 * through once.
 */
#include "domain/session/signinkeeping.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString signInNotKeptNotice()
{
    return u"Your sign-in won't be kept after Fernlo closes."_s;
}

bool SignInKeepingNotifier::takeNotice()
{
    // Asking before the state is true does not use the notice up.
    if (!state() || m_noticeTaken)
        return false;
    m_noticeTaken = true;
    return true;
}

const NotifierProvider<SignInKeepingNotifier> signInKeepingProvider(u"signInKeepingProvider"_s, KeepAlive);

} // namespace korvo

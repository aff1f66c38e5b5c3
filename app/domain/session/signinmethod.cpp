/*
 * Gives each sign-in method its text form and defines the session's method as a provider that has
 * to be overridden before use.
 */
#include "domain/session/signinmethod.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString toString(SignInMethod method)
{
    switch (method) {
    case SignInMethod::restored:
        return u"SignInMethod.restored"_s;
    case SignInMethod::password:
        return u"SignInMethod.password"_s;
    case SignInMethod::idp:
        return u"SignInMethod.idp"_s;
    case SignInMethod::passkey:
        return u"SignInMethod.passkey"_s;
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return QString();
}

const Provider<SignInMethod> signInMethodProvider = unimplementedProvider<SignInMethod>(
    u"signInMethodProvider"_s,
    u"signInMethodProvider must be overridden with the session's (the sign-in feature's at start-up)."_s);

} // namespace korvo

#pragma once
// The page the browser shows after the browser sign-in's redirect.

#include "features/auth/data/browseridpauthenticator.h"

namespace korvo {

[[nodiscard]] inline BrowserIdpPage browserSignInPage()
{
    using namespace Qt::StringLiterals;
    return {u"Signed in. You can close this window and return to Fernlo."_s,
            u"Sign-in failed — you can close this window."_s};
}

} // namespace korvo

#pragma once
// The texts of the desktop browser sign-in: its failures and the page the
// browser shows after the redirect.

namespace korvo::idptext {

inline constexpr char unreachable[] = "Could not reach the sign-in service";
inline constexpr char malformedDiscovery[] = "Malformed discovery document";
inline constexpr char helperBusy[] =
    "Could not start the sign-in helper. Another sign-in may be in progress — close it and try again.";
inline constexpr char browserFailed[] = "Could not open the browser for sign-in.";
inline constexpr char timedOut[] = "Sign-in timed out";
inline constexpr char cancelled[] = "Sign-in cancelled";
inline constexpr char failed[] = "Sign-in failed";
inline constexpr char malformedTokens[] = "Malformed token response";

inline constexpr char pageSignedIn[] = "Signed in. You can close this window and return to Fernlo.";
inline constexpr char pageFailed[] = "Sign-in failed — you can close this window.";

} // namespace korvo::idptext

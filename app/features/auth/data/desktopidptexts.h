#pragma once
// The failures of the desktop browser sign-in, as its exceptions name them
// (the login screen words its own sentence from the failure's reason).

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

} // namespace korvo::idptext

#pragma once
// Masks credentials in text bound for the error-tracking service, so that
// tokens, cookies and passwords that slip into log lines or error messages
// never leave the device.

#include <QString>

namespace korvo {

// What a masked value is replaced with.
inline constexpr char16_t redactedMark[] = u"[redacted]";

// Masks: the values of Authorization, Cookie and Set-Cookie headers (as
// "Name: value" lines or as JSON members), "Bearer <token>", JWT-like tokens
// (three base64url segments starting "eyJ") and the values of the parameters
// token, code, password, secret, refresh_token, id_token and access_token.
[[nodiscard]] QString scrubSecrets(const QString &text);

} // namespace korvo

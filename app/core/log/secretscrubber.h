#pragma once
// Masks credentials in text bound for the error-tracking service, so that
// tokens, cookies and passwords that slip into log lines or error messages
// never leave the device.

#include <QLatin1String>
#include <QString>

#include <array>

namespace korvo {

// What a masked value is replaced with.
inline constexpr char16_t redactedMark[] = u"[redacted]";

// The names whose values are credentials, lower case; every masking of logs
// and records uses these lists.
// Headers:
inline constexpr std::array secretHeaderNames = {QLatin1String("authorization"), QLatin1String("cookie"),
                                                 QLatin1String("set-cookie")};
// Query parameters and form or JSON fields:
inline constexpr std::array secretFieldNames = {
    QLatin1String("token"),         QLatin1String("code"),     QLatin1String("password"),
    QLatin1String("secret"),        QLatin1String("refresh_token"), QLatin1String("id_token"),
    QLatin1String("access_token")};

// Masks: the values of the secret headers (as "Name: value" lines or as JSON
// members), "Bearer <token>", JWT-like tokens (three base64url segments
// starting "eyJ") and the values of the secret fields ("name=value").
[[nodiscard]] QString scrubSecrets(const QString &text);

} // namespace korvo

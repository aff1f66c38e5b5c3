#pragma once
// Proof Key for Code Exchange (RFC 7636, method S256) and the random `state`
// of the browser sign-in, drawn from OpenSSL's secure generator.

#include <QByteArray>
#include <QString>

namespace korvo {

// The 66 characters a code verifier is made of.
inline constexpr char codeVerifierAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
inline constexpr int codeVerifierLength = 96;

// `count` bytes from the secure generator; throws std::runtime_error when it fails.
[[nodiscard]] QByteArray secureRandomBytes(int count);

// 96 characters, each drawn uniformly from the alphabet (bytes that would
// favour some characters are rejected and drawn again).
[[nodiscard]] QString createCodeVerifier();

// base64url of the verifier's SHA-256, without padding: 43 characters.
[[nodiscard]] QString codeChallengeS256(const QString &verifier);

// 256 random bits, base64url without padding.
[[nodiscard]] QString createOAuthState();

} // namespace korvo

#pragma once
// Reads the payload of a JWT (the identity provider's ID token). The
// signature is not checked here: the token came straight from the identity
// provider, and the backend checks it on every request.

#include "domain/entities/orderedjsonobject.h"

#include <QString>

#include <stdexcept>

namespace korvo {

// Text that does not have the expected form.
struct FormatException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The payload object, members in their written order. Throws FormatException
// "Not a JWT: expected 3 dot-separated segments" or "JWT payload is not a
// JSON object".
[[nodiscard]] OrderedJsonObject decodeJwtPayload(const QString &token);

} // namespace korvo

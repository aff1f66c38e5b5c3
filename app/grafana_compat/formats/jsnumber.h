#pragma once

// Number semantics of the dashboard service's web client: the shortest
// round-trip text of a double laid out as ECMAScript writes numbers, and the
// decimal logarithm the service computes.

#include <QString>

namespace korvo {

// Room for the longest text jsNumberToChars writes ("-1.2345678901234567e-308").
inline constexpr int jsNumberBufferSize = 32;

// Writes the ECMAScript text of `value` (Number::toString, radix 10) into
// `out`, which holds at least jsNumberBufferSize characters; returns the
// number of characters written. No terminating zero.
int jsNumberToChars(double value, char *out);

// "NaN", "Infinity", "-Infinity", integers below 1e21 without a point, every
// other value with the shortest digits that read back to it, in plain
// notation for decimal exponents -6..20 and as "1e+21" / "1.5e-7" beyond.
[[nodiscard]] QString jsNumberToString(double value);

// The natural logarithm divided by ln 10 written as the service writes it:
// at exact powers of ten this is not log10 (1000 gives 2.9999999999999996).
[[nodiscard]] double jsLog10(double value);

} // namespace korvo

#pragma once

#include <QString>

namespace korvo {

// True when dotted version `a` is older than `b`: parts compared from the left
// as whole numbers, a missing part or one that is not a number counting as 0.
// Equal versions ("1.2" and "1.2.0") are not older either way.
[[nodiscard]] bool isOlderVersion(const QString &a, const QString &b);

} // namespace korvo

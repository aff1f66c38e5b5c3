#pragma once
// The app's version text as the backend and the settings show it.

#include "core/kernel/providers.h"

#include <QString>

namespace korvo {

// The version, then " (" + build + ")" when the build number is not empty.
[[nodiscard]] QString appVersionText(const QString &version, const QString &build);

// This build's version text, from the version and build number that the
// build was given.
extern const FutureProvider<QString> appVersionProvider;

} // namespace korvo

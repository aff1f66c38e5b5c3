#pragma once
// Start-up's code-push runtime: this platform's runtime, set up from the
// build's update host and release, the publisher certificate beside the
// installed module and the patch that the host says it loaded.

#include "core/kernel/provider.h"
#include "core/update/linuxcodepushruntime.h"

#include <QByteArray>

#include <optional>

namespace korvo {

// The number in the host's loaded-patch variable; none when unset or not a
// positive number.
[[nodiscard]] std::optional<int> loadedPatchFrom(const QByteArray &value);

// The settings for the program in `programFolder` (its data folder holds
// publisher.pem) with patches below `codePushBase`.
[[nodiscard]] CodePushSettings codePushSettingsFor(const QString &programFolder, const QString &codePushBase);

// Overrides codePushUpdaterProvider with the runtime for this process.
[[nodiscard]] Override codePushRuntimeOverride();

} // namespace korvo

#pragma once
// Levels of the in-app log, most severe first. A record may carry none.

#include <QString>

#include <optional>

namespace korvo {

enum class LogLevel { Critical, Error, Warning, Info, Debug, Verbose };

// "critical", "error", ...; the empty text for no level.
[[nodiscard]] QString logLevelName(std::optional<LogLevel> level);

} // namespace korvo

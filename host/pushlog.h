#pragma once
// The host's log line: written to stderr at once from any thread, and sent to
// the application as a "log" event on the UI thread.

#include <string>
#include <string_view>

namespace korvo::host {

enum PushLogLevel : int { Info = 0, Warn = 1, Error = 2 };

// "info", "warn" or "error"; any other value is "info".
[[nodiscard]] const char *PushLogLevelName(int level);
// "[push] <level>: <text>" and a line feed.
[[nodiscard]] std::string FormatPushLogLine(int level, std::string_view text);

void PushLog(int level, std::string_view text);

} // namespace korvo::host

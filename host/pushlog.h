#pragma once
// The host's log lines: written to stderr at once from any thread, and sent
// to the application as "log" events on the UI thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvo::host {

enum PushLogLevel : int { Info = 0, Warn = 1, Error = 2 };

// "info", "warn" or "error"; any other value is "info".
[[nodiscard]] const char *PushLogLevelName(int level);
// "[<topic>] <level>: <text>" and a line feed.
[[nodiscard]] std::string FormatHostLogLine(std::string_view topic, int level, std::string_view text);
// "[push] <level>: <text>" and a line feed.
[[nodiscard]] std::string FormatPushLogLine(int level, std::string_view text);

// Longest push payload that a log line carries, in bytes.
inline constexpr std::size_t kLoggedPayloadBytes = 512;
// The payload as a log line shows it: whole up to kLoggedPayloadBytes, else
// cut there (never inside a UTF-8 sequence) and followed by " ... (<n> bytes)".
[[nodiscard]] std::string LoggedPayload(std::string_view payload);

void HostLog(std::string_view topic, int level, std::string_view text);
void PushLog(int level, std::string_view text);

} // namespace korvo::host

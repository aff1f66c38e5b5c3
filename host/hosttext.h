#pragma once
// Text, HRESULT and channel-value helpers shared by the host's modules.
// Channel strings are UTF-8; the platform layers take UTF-16 (QString).

#include "platform/platformerror.h"

#include <korvo/channel/value.h>

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvo::host {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
[[nodiscard]] std::string WideToUtf8(const QString &text);
// UTF-8 to UTF-16; invalid bytes become U+FFFD.
[[nodiscard]] QString Utf8ToWide(std::string_view text);

// "0x" and eight upper-case hexadecimal digits.
[[nodiscard]] std::string FormatHresult(HResult hr);

[[nodiscard]] std::optional<std::string> StringArgument(const channel::Value &arguments, std::string_view key);
// The HRESULT as its unsigned 32-bit value widened to 64 bits, or null.
[[nodiscard]] channel::Value OptionalHresultValue(std::optional<HResult> hr);
// The text in UTF-8, or null when it is empty.
[[nodiscard]] channel::Value OptionalTextValue(const QString &text);

// Longest argument handed to the application, in UTF-16 units.
inline constexpr qsizetype kMaxArgumentUnits = 32767;

// One command-line argument for the application: empty when missing or not
// valid UTF-8, cut to kMaxArgumentUnits UTF-16 units (never inside a pair).
[[nodiscard]] std::string ArgumentToUtf8(const char *argument);
// The arguments after the program path, each through ArgumentToUtf8.
[[nodiscard]] std::vector<std::string> CollectEngineArguments(int argc, const char *const *argv);

} // namespace korvo::host

#pragma once
// The host's report of what push can do in this process.

#include <korvo/channel/value.h>

#include <QString>

#include <optional>

namespace korvo {

struct WindowsPushCapabilities {
    bool supported = false;
    bool packaged = false;
    bool elevated = false;
    std::optional<QString> runtime;
    std::optional<qint64> runtimeError;
    std::optional<qint64> registerError;
    std::optional<QString> packageFamilyName;
    std::optional<QString> appUserModelId;

    // Flags are true only for an exact boolean true; a value of the wrong
    // type throws ChannelFormatError. A null value counts as the empty map.
    static WindowsPushCapabilities fromMap(const channel::Value &map);
    // What start-up uses when the host cannot be asked.
    static WindowsPushCapabilities fallback();
    [[nodiscard]] QString toString() const;

    friend bool operator==(const WindowsPushCapabilities &, const WindowsPushCapabilities &) = default;
};

} // namespace korvo

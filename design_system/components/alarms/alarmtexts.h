#pragma once

// What the alarm components share about the display texts their owners give.

#include <QString>

namespace korvo::ds {

// A display text counts as absent when it is empty or "—".
[[nodiscard]] inline bool alarmTextPresent(const QString &text)
{
    return !text.isEmpty() && text != QStringLiteral("\u2014");
}

} // namespace korvo::ds

#pragma once
// The call stack at a point, as readable frames. Taken where an error is made
// or caught, so reports say where it came from.

#include <QStringList>

namespace korvo {

struct StackTrace {
    QStringList frames;
    [[nodiscard]] bool isEmpty() const { return frames.isEmpty(); }
    [[nodiscard]] QString toString() const { return frames.join(u'\n'); }
};

// The caller's stack, skipping `skip` innermost frames besides this function.
[[nodiscard]] StackTrace captureStackTrace(int skip = 0);

} // namespace korvo

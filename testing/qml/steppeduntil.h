#pragma once
// Runs the event loop, moving Qt's animation clock on a frame a pass, until a
// condition holds; on waitUntil's deadline, which fails the test with `what`.

#include "qml/steppedanimationdriver.h"
#include "settle/settle.h"

#include <functional>

namespace korvo::testing {

inline bool stepUntil(SteppedAnimationDriver &animations, const std::function<bool()> &done, const QString &what,
                      qint64 frameMs = 16)
{
    return waitUntil(
        [&] {
            if (done())
                return true;
            animations.advance(frameMs);
            return done();
        },
        what);
}

} // namespace korvo::testing

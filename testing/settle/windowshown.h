#pragma once
// Waiting until a shown window is exposed (the platform gave it its surface),
// on the same loop and deadline as waitUntil.

#include "settle/settle.h"

#include <QWindow>

namespace korvo::testing {

inline bool exposed(const QWindow *window)
{
    return window && waitUntil([window] { return window->isExposed(); }, QStringLiteral("the window is exposed"));
}

} // namespace korvo::testing

#pragma once
// The tick on which the consolidated queries that do not depend on the window
// run again: bumped whenever the window moves forward by itself.

#include "core/kernel/providers.h"

namespace korvo {

class LiveEdgeTick : public Notifier<int> {
public:
    int build() override { return 0; }
    // Adds one and returns the new count.
    int bump()
    {
        setState(state() + 1);
        return state();
    }
};

inline const NotifierProvider<LiveEdgeTick> liveEdgeTickProvider(QStringLiteral("liveEdgeTickProvider"), KeepAlive);

} // namespace korvo

#pragma once
// Counts the pushes from the data socket that refreshed at least one panel.

#include "core/kernel/providers.h"

namespace korvo {

class DataPushSignal : public Notifier<int> {
public:
    int build() override { return 0; }
    // Adds one and returns the new count.
    int bump()
    {
        setState(state() + 1);
        return state();
    }
};

inline const NotifierProvider<DataPushSignal> dataPushSignalProvider(QStringLiteral("dataPushSignalProvider"),
                                                                     KeepAlive);

} // namespace korvo

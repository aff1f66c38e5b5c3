#pragma once
// Counts fresh panel deliveries; each bump tells the freshness state that
// data arrived.

#include "core/kernel/providers.h"

namespace korvo {

class PanelDeliverySignal : public Notifier<int> {
public:
    int build() override { return 0; }
    // Adds one and returns the new count.
    int bump()
    {
        setState(state() + 1);
        return state();
    }
};

inline const NotifierProvider<PanelDeliverySignal> panelDeliverySignalProvider(
    QStringLiteral("panelDeliverySignalProvider"), KeepAlive);

} // namespace korvo

#pragma once
// The haptics preference of this device ("haptics_enabled", default on),
// shown and changed by the preferences section.

#include "core/kernel/providers.h"

namespace korvo {

class HapticsEnabledNotifier : public Notifier<bool> {
public:
    [[nodiscard]] bool build() override;
    // Publishes the choice at once, then stores it.
    void isEnabled(bool on);
};

extern const NotifierProvider<HapticsEnabledNotifier> hapticsEnabledProvider;

} // namespace korvo

#pragma once
// The reduce-motion preference of this device ("reduce_motion", default
// off): while on, every animation of the app shows its end state at once.

#include "core/kernel/providers.h"

namespace korvo {

class ReduceMotionNotifier : public Notifier<bool> {
public:
    [[nodiscard]] bool build() override;
    // Publishes the choice at once, then stores it.
    void isEnabled(bool on);
};

extern const NotifierProvider<ReduceMotionNotifier> reduceMotionProvider;

} // namespace korvo

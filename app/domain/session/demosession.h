#pragma once
// The demo flag: the signed-in account is the shared demonstration account,
// and features hide or refuse their writes. Kept in the preference
// "demo_session" (present only while on) so it survives a restart.

#include "core/kernel/providers.h"

#include <memory>

namespace korvo {

class PreferenceStore;

class DemoSessionNotifier : public Notifier<bool> {
public:
    // The stored flag; false when absent or when the app has no preference store.
    [[nodiscard]] bool build() override;
    // Publishes the flag at once, then stores true or removes the key. Without
    // a preference store the flag lives for this run only.
    void set(bool value);

private:
    // The store, or null when start-up gave none.
    [[nodiscard]] std::shared_ptr<PreferenceStore> store(bool watch) const;
};

// Disposed when nobody watches it.
extern const NotifierProvider<DemoSessionNotifier> demoSessionProvider;

} // namespace korvo

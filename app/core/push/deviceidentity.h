#pragma once
// This installation's device id: 32 lower-case hex digits from 16 secure
// random bytes, kept in the preference store under `korvo_device_id` with a
// copy in the secure store. The preference store wins; the copy restores it.

#include <QCoroTask>
#include <QString>

namespace korvo {

class PreferenceStore;
class SecureStore;
class TimerFactory;

inline constexpr char deviceIdKey[] = "korvo_device_id";

// A fresh id from the system's secure random source.
[[nodiscard]] QString newDeviceId();

// The id, cached for the process; concurrent callers share one resolution.
// Makes and stores a new id when the preference store has none.
QCoro::Task<QString> stableDeviceId(PreferenceStore &preferences);

// Empties the process cache (the next stableDeviceId reads the store again).
void clearDeviceIdCache();

// Makes both stores agree at start-up. Secure-store reads and writes get 3 s
// each; their failures are ignored. Only a failing preference store fails it.
QCoro::Task<> reconcileDeviceIdWithKeychain(PreferenceStore &preferences, SecureStore &secure, TimerFactory &timers);

} // namespace korvo

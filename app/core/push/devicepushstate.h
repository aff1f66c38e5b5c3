#pragma once
// What this device's push state shows in the settings besides the
// registration outcome: this installation's id, the last test push that
// arrived in front, and whether the user confirmed seeing one.

#include "core/kernel/providers.h"

#include <QString>

#include <optional>

namespace korvo {

inline const QString pushConfirmedKey = QStringLiteral("push_confirmed_on_device");

// A test push that arrived while the app was in front.
struct TestReceipt {
    QString deviceId;
    int sequence = 0;
    friend bool operator==(const TestReceipt &, const TestReceipt &) = default;
};

// The latest test receipt; sequences count from 1 for each life of the
// provider, also for the same device id.
class PushTestReceipt final : public Notifier<std::optional<TestReceipt>> {
public:
    [[nodiscard]] std::optional<TestReceipt> build() override { return std::nullopt; }
    void record(const QString &deviceId);

private:
    int m_counter = 0;
};

// Whether the user confirmed that a test push showed on this device; kept
// under "push_confirmed_on_device".
class PushConfirmed final : public Notifier<bool> {
public:
    [[nodiscard]] bool build() override;
    void confirm() { store(true); }
    void reset() { store(false); }

private:
    void store(bool confirmed);
};

// stableDeviceId(), once for the run.
extern const FutureProvider<QString> thisDeviceIdProvider;
extern const NotifierProvider<PushTestReceipt> pushTestReceiptProvider;
extern const NotifierProvider<PushConfirmed> pushConfirmedProvider;

} // namespace korvo

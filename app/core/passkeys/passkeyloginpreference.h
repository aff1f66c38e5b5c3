#pragma once
// This device's wish to sign in with a passkey at start, kept in the secure
// store under "passkey_login_preferred" as "true" or "false".

#include "core/kernel/providers.h"

#include <QCoroTask>

#include <memory>

namespace korvo {

class SecureStore;

class PasskeyLoginPreference {
public:
    virtual ~PasskeyLoginPreference() = default;
    virtual QCoro::Task<bool> read() = 0;
    virtual QCoro::Task<> write(bool preferred) = 0;
};

class SecurePasskeyLoginPreference final : public PasskeyLoginPreference {
public:
    explicit SecurePasskeyLoginPreference(std::shared_ptr<SecureStore> store);
    // True only for the stored text "true"; false when absent or on any failure.
    QCoro::Task<bool> read() override;
    // Storage failures propagate.
    QCoro::Task<> write(bool preferred) override;

private:
    std::shared_ptr<SecureStore> m_store;
};

// The one preference of the run, over the desktop's secret service.
extern const Provider<std::shared_ptr<PasskeyLoginPreference>> passkeyLoginPreferenceProvider;

} // namespace korvo

#pragma once
// The "sign in with a passkey" preference in memory, with every write kept.

#include "core/passkeys/passkeyloginpreference.h"

#include <QList>

namespace korvo::testing {

class FakePasskeyLoginPreference final : public PasskeyLoginPreference {
public:
    QCoro::Task<bool> read() override { co_return value; }
    QCoro::Task<> write(bool preferred) override
    {
        value = preferred;
        writes.append(preferred);
        co_return;
    }

    bool value = false;
    QList<bool> writes;
};

} // namespace korvo::testing

/*
 * Stores a yes-or-no choice as text, reading leniently and writing strictly. The class works over
 * whatever SecureStore it is given; the provider supplies one built on KeychainSecureStore.
 */
#include "core/passkeys/passkeyloginpreference.h"

#include "core/storage/securestore.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
const QString preferenceKey = u"passkey_login_preferred"_s;
} // namespace

SecurePasskeyLoginPreference::SecurePasskeyLoginPreference(std::shared_ptr<SecureStore> store)
    : m_store(std::move(store))
{
}

QCoro::Task<bool> SecurePasskeyLoginPreference::read()
{
    // The coroutine's own reference keeps the store alive even if this object is destroyed while
    // the read is suspended.
    const std::shared_ptr<SecureStore> store = m_store;
    try {
        const std::optional<QString> stored = co_await store->read(preferenceKey);
        // An empty optional compares unequal to the text, so an absent entry gives false without a
        // separate check.
        co_return stored == u"true"_s;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> SecurePasskeyLoginPreference::write(bool preferred)
{
    const std::shared_ptr<SecureStore> store = m_store;
    // A local: GCC 12 destroys a ternary's text made inside a co_await
    // expression twice (CONTRIBUTING.md).
    const QString value = preferred ? u"true"_s : u"false"_s;
    co_await store->write(preferenceKey, value);
}

const Provider<std::shared_ptr<PasskeyLoginPreference>> passkeyLoginPreferenceProvider(
    u"passkeyLoginPreferenceProvider"_s, [](Ref &) -> std::shared_ptr<PasskeyLoginPreference> {
        // Being static, the same object is returned however often the provider is built.
        static const auto preference =
            std::make_shared<SecurePasskeyLoginPreference>(std::make_shared<KeychainSecureStore>());
        return preference;
    });

} // namespace korvo

/*
 * Holds the push facts shown in settings as provider state. The confirmation is loaded from the
 * preference store and written back on change, while test receipts live in memory only.
 */
#include "core/push/devicepushstate.h"

#include "core/config/configproviders.h"
#include "core/push/deviceidentity.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
// The preference store, or none when start-up gave none (tests of other parts).
std::shared_ptr<PreferenceStore> confirmationStore(Ref ref, bool watch)
{
    try {
        return watch ? ref.watch(preferencesProvider) : ref.read(preferencesProvider);
    } catch (const UnimplementedError &) {
        return nullptr;
    }
}
} // namespace

void PushTestReceipt::record(const QString &deviceId)
{
    ++m_counter;
    // The counter keeps repeated receipts distinct: two for device A become {A, 1} and {A, 2},
    // which compare unequal.
    setState(TestReceipt{deviceId, m_counter});
}

bool PushConfirmed::build()
{
    const auto store = confirmationStore(ref(), true);
    // A missing store and a missing entry both read as not confirmed.
    return store && store->getBool(pushConfirmedKey).value_or(false);
}

void PushConfirmed::store(bool confirmed)
{
    // The state changes even when there is no store to write to.
    setState(confirmed);
    if (const auto store = confirmationStore(ref(), false))
        store->setBool(pushConfirmedKey, confirmed);
}

const FutureProvider<QString> thisDeviceIdProvider(
    u"thisDeviceIdProvider"_s,
    [](Ref ref) -> QCoro::Task<QString> {
        // stableDeviceId takes a reference, so this pointer keeps the store alive while it is
        // awaited.
        const std::shared_ptr<PreferenceStore> preferences = ref.read(preferencesProvider);
        co_return co_await stableDeviceId(*preferences);
    },
    KeepAlive);

const NotifierProvider<PushTestReceipt> pushTestReceiptProvider(u"pushTestReceiptProvider"_s);
const NotifierProvider<PushConfirmed> pushConfirmedProvider(u"pushConfirmedProvider"_s);

} // namespace korvo

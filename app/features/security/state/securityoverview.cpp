/*
 * Loads the user's security overview, carries out the writes on it and shares the result through
 * the notifier's state. A write gets its client from gatedClient, so a refusal at the view-as gate
 * throws before any request goes out. Writes that change the overview then await the backend and
 * end in reloadIfMounted, which fetches the overview afresh instead of patching the held one.
 * Sending a phone code and asking for a challenge stop after the backend's answer. The remaining
 * providers supply the clock, the section's visibility and the stored flag for the passkey offer.
 */
#include "features/security/state/securityoverview.h"

#include "core/config/configproviders.h"
#include "core/freshness/freshnessclock.h"
#include "core/passkeys/passkeybridge.h"
#include "core/passkeys/passkeyloginpreference.h"
#include "domain/session/actingas.h"
#include "domain/session/actinggate.h"
#include "features/security/data/securityclient.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Persisted name: under a different one the flag would read as absent, and so as false, on
// installs that have already stored it.
const QString offerShownKey = u"passkey_offer_shown"_s;

// The client for a write, once the view-as gate let it through.
std::shared_ptr<TolvanSecurityClient> gatedClient(Ref ref)
{
    // Has to come before the read: when it throws, the calling write ends here and its caller gets
    // the exception on awaiting the task.
    requireActionsAllowed(ref);
    return ref.read(tolvanSecurityClientProvider);
}

} // namespace

QCoro::Task<SecurityOverview> SecurityOverviewNotifier::build()
{
    const Ref r = ref();
    // Watched, not just read, so a replaced client runs build again and the overview comes from
    // the new one.
    const std::shared_ptr<TolvanSecurityClient> client = r.watch(tolvanSecurityClientProvider);
    co_return co_await client->get();
}

QCoro::Task<> SecurityOverviewNotifier::reload()
{
    // A newer reload (or rebuild) overtakes this one: its answer is dropped.
    const AliveGuard call = guardLatest();
    if (!mounted())
        co_return;
    std::shared_ptr<TolvanSecurityClient> client;
    try {
        // Reading the provider can throw as well; caught here, it becomes the error state and
        // reload keeps its promise not to throw.
        client = ref().read(tolvanSecurityClientProvider);
    } catch (...) {
        setState(AsyncValue<SecurityOverview>::error(std::current_exception()));
        co_return;
    }
    setState(state().asLoading(false));
    try {
        SecurityOverview overview = co_await client->get();
        // With two reloads in flight, the first one's answer is stale whichever arrives first, so
        // the state ends with the second's.
        if (!call.stale())
            setState(AsyncValue<SecurityOverview>::data(std::move(overview)));
    } catch (...) {
        // A stale failure is dropped too, or an old error could replace an overview that a newer
        // reload has delivered.
        if (!call.stale())
            setState(AsyncValue<SecurityOverview>::error(std::current_exception()));
    }
}

QCoro::Task<> SecurityOverviewNotifier::reloadIfMounted()
{
    if (mounted())
        co_await reload();
}

QCoro::Task<StepUpCodeSent> SecurityOverviewNotifier::phoneVerifySend()
{
    // The shared pointer lives in the coroutine's frame, so the client outlasts the request even
    // if its provider lets go of it.
    const std::shared_ptr<TolvanSecurityClient> client = gatedClient(ref());
    co_return co_await client->phoneVerifySend();
}

QCoro::Task<> SecurityOverviewNotifier::setPasskeyLogin(bool enabled)
{
    const AliveGuard keep = guard();
    const Ref r = ref();
    const std::shared_ptr<TolvanSecurityClient> client = gatedClient(r);
    // Both providers are read before the first co_await. After it the notifier may have been
    // unmounted, which is why the last step checks mounted() before it touches the state.
    const std::shared_ptr<PasskeyLoginPreference> preference = r.read(passkeyLoginPreferenceProvider);
    co_await client->setPasskeyLogin(enabled);
    // Only once the backend took the change, so a refusal leaves it as it was.
    co_await preference->write(enabled);
    co_await reloadIfMounted();
}

QCoro::Task<> SecurityOverviewNotifier::phoneVerify(QString code)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanSecurityClient> client = gatedClient(ref());
    co_await client->phoneVerify(std::move(code));
    co_await reloadIfMounted();
}

QCoro::Task<PasskeySummary> SecurityOverviewNotifier::addPasskey(QString name, std::optional<QString> stepUp)
{
    const AliveGuard keep = guard();
    const Ref r = ref();
    const std::shared_ptr<TolvanSecurityClient> client = gatedClient(r);
    const SecurityOverview *held = state().valueOrNull();
    // Settled before anything is awaited, because the reload at the end would already count the
    // new passkey. An empty list or no held overview gives true; with two passkeys held it is
    // false, preference stays null and the device's setting is left alone.
    const bool first = !held || held->passkeys.isEmpty();
    const std::shared_ptr<PasskeyBridge> bridge = r.read(passkeyBridgeProvider);
    const std::shared_ptr<PasskeyLoginPreference> preference =
        first ? r.read(passkeyLoginPreferenceProvider) : nullptr;

    // The order is fixed: the bridge needs the options, and the submit needs both the credential
    // and the challenge id of the same offer. An exception in one step skips the rest, so a
    // cancelled prompt submits nothing and leaves the preference as it was.
    const PasskeyRegistrationOptions offer = co_await client->passkeyOptions(std::move(stepUp));
    const QJsonObject credential = co_await bridge->registerCredential(offer.options);
    PasskeySummary added = co_await client->addPasskey(offer.challengeId, credential, std::move(name));
    if (preference)
        co_await preference->write(true);
    co_await reloadIfMounted();
    co_return added;
}

QCoro::Task<> SecurityOverviewNotifier::renamePasskey(QString passkeyId, QString name)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanSecurityClient> client = gatedClient(ref());
    co_await client->renamePasskey(std::move(passkeyId), std::move(name));
    co_await reloadIfMounted();
}

QCoro::Task<> SecurityOverviewNotifier::deletePasskey(QString passkeyId, QString stepUpChallengeId)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanSecurityClient> client = gatedClient(ref());
    co_await client->deletePasskey(std::move(passkeyId), std::move(stepUpChallengeId));
    co_await reloadIfMounted();
}

QCoro::Task<StepUpChallenge> SecurityOverviewNotifier::securityChallenge()
{
    const std::shared_ptr<TolvanSecurityClient> client = gatedClient(ref());
    co_return co_await client->challenge();
}

QCoro::Task<> SecurityOverviewNotifier::allowApprover(QString deviceId)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanSecurityClient> client = gatedClient(ref());
    co_await client->allowApprover(std::move(deviceId));
    co_await reloadIfMounted();
}

QCoro::Task<> SecurityOverviewNotifier::removeApprover(QString deviceId)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanSecurityClient> client = gatedClient(ref());
    co_await client->removeApprover(std::move(deviceId));
    co_await reloadIfMounted();
}

const AsyncNotifierProvider<SecurityOverviewNotifier> securityOverviewProvider(u"securityOverviewProvider"_s);

// The value is the clock function, not a time: a reader calls it each time it needs the present
// moment.
const Provider<std::function<QDateTime()>> securityClockProvider(
    u"securityClockProvider"_s, [](Ref &ref) { return ref.watch(freshnessClockProvider); });

const Provider<bool> securitySectionVisibleProvider(u"securitySectionVisibleProvider"_s,
                                                    [](Ref &ref) { return !ref.watch(isActingProvider); });

namespace {

// The preference store, or null when start-up gave none (a run without one
// keeps the flag in memory only).
std::shared_ptr<PreferenceStore> preferenceStore(const Ref &ref, bool watch)
{
    // Only UnimplementedError stands for a missing store; other exceptions pass on to the caller.
    try {
        return watch ? ref.watch(preferencesProvider) : ref.read(preferencesProvider);
    } catch (const UnimplementedError &) {
        return nullptr;
    }
}

} // namespace

bool PasskeyOfferShownNotifier::build()
{
    // Watched here, so that a changed store is read again. isShown runs outside build and only
    // reads it.
    const auto store = preferenceStore(ref(), true);
    return store && store->getBool(offerShownKey).value_or(false);
}

// A setter in spite of its name. The state comes first, so the flag holds for this run even where
// there is no store to write to.
void PasskeyOfferShownNotifier::isShown()
{
    setState(true);
    if (const auto store = preferenceStore(ref(), false))
        store->setBool(offerShownKey, true);
}

const NotifierProvider<PasskeyOfferShownNotifier> passkeyOfferShownProvider(u"passkeyOfferShownProvider"_s,
                                                                              KeepAlive);

} // namespace korvo

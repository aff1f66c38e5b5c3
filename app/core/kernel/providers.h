#pragma once
// The provider container: shared state as named, lazily built providers.
//
// Declaring (in a feature's header; declaration is cheap and needs no container):
//
//   using namespace Qt::StringLiterals;
//   // No usable default: reading it fails until start-up overrides it.
//   inline const auto appConfigProvider = korvo::unimplementedProvider<std::shared_ptr<AppConfig>>(
//       u"appConfigProvider"_s, u"appConfigProvider must be overridden in bootstrap()"_s, korvo::KeepAlive);
//   // A plain provider: rebuilt when a provider it watches changes.
//   inline const korvo::Provider<QUrl> apiBaseProvider(u"apiBaseProvider"_s, [](korvo::Ref &ref) {
//       return QUrl(ref.watch(appConfigProvider)->apiBaseUrl());
//   });
//   // A future provider: a coroutine taking the Ref by value; its state is an AsyncValue.
//   inline const korvo::FutureProvider<QList<Site>> sitesProvider(u"sitesProvider"_s,
//       [](korvo::Ref ref) -> QCoro::Task<QList<Site>> {
//           auto client = ref.watch(tolvanHttpProvider);
//           QList<Site> sites = co_await fetchSites(client);
//           co_return sites;           // dropped if a newer build started meanwhile
//       });
//   // A family: one member per key, compared by value; "siteClientProvider(plant-7)".
//   inline const auto siteClientProvider = korvo::family<QString>(u"siteClientProvider"_s,
//       [](korvo::Ref &ref, const QString &slug) { return makeSiteClient(ref.watch(appConfigProvider), slug); });
//   // A notifier: state plus methods; the object lives until the provider is disposed.
//   class CurrentClientId : public korvo::Notifier<std::optional<QString>> {
//   public:
//       std::optional<QString> build() override { return std::nullopt; }
//       void set(std::optional<QString> slug) { setState(std::move(slug)); }
//   };
//   inline const korvo::NotifierProvider<CurrentClientId> currentClientIdProvider(
//       u"currentClientIdProvider"_s, korvo::KeepAlive);
//   // A retry policy (FutureProvider and `family`): after each failed run it gets the
//   // number of retries so far and the failure, and answers a delay or nothing.
//   inline const auto panelsProvider = korvo::family<PanelKey>(u"panelsProvider"_s, loadPanel, panelRetry);
//   // Also: StreamProvider<T> (build gets an Emitter<T>), AsyncNotifier<S> (build is a
//   // coroutine), streamFamily / notifierFamily.
//
// Using (inside builds through Ref, elsewhere through the container):
//
//   korvo::ProviderContainer container({korvo::overrideWithValue(appConfigProvider, config)});
//   QUrl base = container.read(apiBaseProvider);
//   korvo::Subscription sub = container.listen(sitesProvider,
//       [](const korvo::AsyncValue<QList<Site>> *previous, const korvo::AsyncValue<QList<Site>> &next) {});
//   container.read(currentClientIdProvider.notifier()).set(u"plant-7"_s);
//   auto client = container.read(siteClientProvider(u"plant-7"_s));
//   QList<Site> sites = co_await container.read(sitesProvider.future());
//   container.invalidate(sitesProvider);   // rebuilt on the next turn, loading with the old data
//   // In a build: ref.watch / ref.read / ref.listen / ref.onDispose / ref.keepAlive();
//   // after each co_await check ref.mounted() before using the Ref or captured state.
//   // A notifier's coroutine method takes guard() (or guardLatest() for a load
//   // that newer calls overtake) before its first co_await: the notifier then
//   // lives until the method ends, and `if (!call.stale())` tells whether its
//   // answer still counts.
//
// Rules: everything runs on the UI thread. Values are copied on read (hold big
// or polymorphic values by shared_ptr or implicitly shared Qt types). Auto-
// dispose providers go on the turn after nobody watches or listens to them;
// ref.onDispose closes what a build opened, at rebuild and at disposal;
// ref.onRemoved runs only at disposal.
// Invalidations within one turn give one rebuild on the next turn; awaiters
// of a future resume on the turn after it settles. Listeners
// run only on real changes (by == where the state has it); streams notify on
// every emission. A plain provider's failed build is rethrown by read/watch;
// async failures live in the AsyncValue; a build that awaits a watched async
// provider's future gets that provider's failure as ProviderDependencyError.
// Circles throw ProviderCycleError.

#include "core/kernel/asyncnotifier.h"
#include "core/kernel/asyncvalue.h"
#include "core/kernel/container.h"
#include "core/kernel/family.h"
#include "core/kernel/futureprovider.h"
#include "core/kernel/kernelerrors.h"
#include "core/kernel/nextturn.h"
#include "core/kernel/notifier.h"
#include "core/kernel/provider.h"
#include "core/kernel/ref.h"
#include "core/kernel/streamprovider.h"

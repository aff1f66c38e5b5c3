#pragma once
// The deep-link source and its link stream as providers. Start-up supplies the
// source on the host's messenger (`deepLinkSourceOverride`); the root view
// listens to `deepLinkStreamProvider` and follows each link it resolves:
//
//   auto sub = container.listen(deepLinkStreamProvider, [](const korvo::AsyncValue<QUrl> &link) {
//       if (link.hasValue() && !link.isLoading())
//           if (auto target = korvo::deepLinkLocation(link.value())) navigateTo(*target);
//   });

#include "core/deeplinks/deeplinksource.h"
#include "core/kernel/providers.h"

#include <memory>

namespace korvo {

// The platform's deep-link source; disposed when nobody reads it.
inline const auto deepLinkSourceProvider = unimplementedProvider<std::shared_ptr<DeepLinkSource>>(
    QStringLiteral("deepLinkSourceProvider"),
    QStringLiteral("deepLinkSourceProvider must be overridden in bootstrap() with the host's deep-link channels"));

// The links that open the app: the link that started it first, when there
// is one, then every later link in the order the host received them. Each
// emission is one link, even a repeat of the previous. A failed question for
// the starting link becomes an error state; later links still follow.
extern const StreamProvider<QUrl> deepLinkStreamProvider;

// Start-up's override: a ChannelDeepLinkSource on `messenger`, made when first
// read. The messenger must live for the run.
[[nodiscard]] Override deepLinkSourceOverride(channel::BinaryMessenger &messenger);

} // namespace korvo

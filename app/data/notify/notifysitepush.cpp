/*
 * Connects the push layer's per-site settings to the user's notify setup. The override puts
 * SelfNotifySitePush behind sitePushSettingsProvider; reading goes through the setup held for the
 * slug, and turning push on goes through that setup's notifier.
 */
#include "data/notify/notifysitepush.h"

#include "core/network/appexception.h"
#include "core/push/pushprompts.h"
#include "data/notify/notifyexception.h"
#include "data/notify/selfnotify.h"

namespace korvo {

namespace {

class SelfNotifySitePush final : public SitePushSettings {
public:
    [[nodiscard]] std::optional<bool> pushEnabled(Ref &ref, const QString &slug) const override
    {
        // The watch comes before the checks, so the caller depends on the setup even while the
        // answer is still none.
        const AsyncValue<NotifySelf> setup = ref.watch(selfNotifyProvider(slug));
        // While (re)loading the value held may be another identity's.
        if (setup.isLoading() || setup.hasError() || !setup.hasValue())
            return std::nullopt;
        // This can be none too, when the backend did not state it as a boolean.
        return setup.value().pushEnabled;
    }

    QCoro::Task<> turnOnPush(ProviderContainer &container, QString slug) const override
    {
        SelfNotify &member = container.read(selfNotifyProvider(slug).notifier());
        std::optional<QString> refusal;
        // Only these two failures become a SitePushRefused that carries their text; another
        // exception reaches the caller unchanged.
        try {
            co_await member.setPush(true);
        } catch (const NotifyException &e) {
            refusal = e.text();
        } catch (const ActingReadOnlyException &e) {
            refusal = e.message();
        }
        if (refusal)
            throw SitePushRefused(*refusal);
    }
};

} // namespace

std::vector<Override> notifySitePushOverrides()
{
    // SelfNotifySitePush holds no state, so one shared instance can serve every slug.
    std::vector<Override> overrides;
    overrides.push_back(overrideWithValue(sitePushSettingsProvider,
                                          std::shared_ptr<const SitePushSettings>(std::make_shared<SelfNotifySitePush>())));
    return overrides;
}

} // namespace korvo

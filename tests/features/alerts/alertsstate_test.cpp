// The alert list's landing and the active alerts at their start.
#include "core/config/configproviders.h"
#include "core/kernel/nextturn.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alertlivesync.h"
#include "data/alerts/alertsource.h"
#include "features/alerts/state/alertslanding.h"

#include "settle/settle.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

TEST(AlertsLanding, OnlyTheExactNamesParse)
{
    EXPECT_EQ(AlertsLanding::tryParse(u"critical"), std::optional<AlertsLanding>(AlertsLanding::critical));
    EXPECT_EQ(AlertsLanding::tryParse(u"breaches"), std::optional<AlertsLanding>(AlertsLanding::breaches));
    // Matching is exact: a capital, a leading space or the singular form already fails. A null
    // QString and an empty one are separate inputs, and both must yield no value rather than a
    // default landing.
    for (const QString &text : {u"Critical"_s, u" critical"_s, u"breach"_s, u"warning"_s, QString(), u""_s})
        EXPECT_FALSE(AlertsLanding::tryParse(text).has_value()) << text.toStdString();
}

namespace {

// A site without standing alarms.
class QuietSource final : public AlertSource {
public:
    // Returns without awaiting anything, so no reply from outside has to be timed or faked.
    QCoro::Task<QList<Alert>> activeAlerts() override { co_return QList<Alert>{}; }
    QCoro::Task<> acknowledge(QString) override { co_return; }
    QCoro::Task<> silence(Alert, std::optional<QString>, QDateTime) override { co_return; }
    QCoro::Task<> unsilence(Alert) override { co_return; }
};

} // namespace

TEST(ActiveAlerts, AnEmptyListThatFollowsTheActiveSite)
{
    // The active site is derived from the client id alone, with the slug used for both Site
    // fields. Watching the id is what lets a later change of it reach the alerts, even though the
    // client list stays empty.
    ProviderContainer container(
        {overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(std::make_shared<QuietSource>())),
         overrideWith(activeSiteProvider,
                      [](Ref &ref) -> std::optional<Site> {
                          const auto slug = ref.watch(currentClientIdProvider);
                          return slug ? std::optional(Site{*slug, *slug}) : std::nullopt;
                      }),
         overrideWithValue(clientsProvider, QList<Site>{})});
    // Counts only notifications that carry a settled state; passing through loading is not
    // counted.
    int values = 0;
    auto subscription = container.listen(activeAlertsProvider, [&](const AsyncValue<QList<Alert>> &next) {
        if (!next.isLoading())
            ++values;
    });
    EXPECT_TRUE(container.read(activeAlertsProvider).value().isEmpty());

    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    // The rebuild may need turns of the event loop, so the checks wait until nothing more is
    // pending.
    korvo::testing::settleUntilQuiet();
    EXPECT_TRUE(container.read(activeAlertsProvider).value().isEmpty());
    // Listening, the first read and the site change together give one settled notification.
    EXPECT_EQ(values, 1) << "rebuilt for the new site";

}

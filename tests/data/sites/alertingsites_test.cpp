// The user's alerting sites from the site list and the effective claims.
#include "data/sites/alertingsites.h"
#include "data/sites/clientsprovider.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"

#include "http/spin.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The order matters: the role test lists east before north and expects north first, and the tests
// pick sites by index.
const QList<Site> sites{{u"North"_s, u"north"_s}, {u"South"_s, u"south"_s}, {u"East"_s, u"east"_s}};

FlClaims claimsWith(FlRoleMap roles, bool superAdmin = false)
{
    FlClaims claims;
    claims.roles = std::move(roles);
    claims.superAdmin = superAdmin;
    return claims;
}

struct Answer {
    std::optional<QList<Site>> alerting;
    std::optional<Site> single;
    bool canSetUp;
};

// Reads the three derived values from one container built on the given claims and list. Without a
// list build, the three sites above are the answer.
Answer answerFor(std::optional<FlClaims> claims, FutureProvider<QList<Site>>::Build list = {}, bool settle = true)
{
    // An empty function stands for the default, so the tests on claims need not give a list.
    if (!list)
        list = [](Ref) -> QCoro::Task<QList<Site>> { co_return sites; };
    // Declared before the container, so it is destroyed after it.
    korvo::testing::SettleOnExit settleOnExit; // what the container leaves ends with the test
    ProviderContainer container({overrideWith(clientsProvider, std::move(list)),
                                 overrideWithValue(flClaimsProvider, std::move(claims))});
    // Held until the function returns, so the provider stays listened to while the list loads and
    // the values are read.
    const auto keep = container.listen(alertingSitesProvider, [](const std::optional<QList<Site>> &) {});
    // With settle false the values are read at once; waiting on a list that never arrives would
    // fail the expectation below.
    if (settle) {
        EXPECT_TRUE(spinUntil([&] { return !container.read(clientsProvider).isLoading(); }));
    }
    return {container.read(alertingSitesProvider), container.read(singleAlertingSiteProvider),
            container.read(canSetUpOwnAlertsProvider)};
}

} // namespace

TEST(AlertingSites, ASuperAdminGetsEverySite)
{
    const Answer answer = answerFor(claimsWith({}, true));
    EXPECT_EQ(answer.alerting, sites);
    EXPECT_FALSE(answer.single);
    EXPECT_TRUE(answer.canSetUp);
}

TEST(AlertingSites, OthersGetTheirRoleSitesInListOrder)
{
    // The roles name east first, but the answer is indexes 0 and 2, the order of the list. Two
    // sites leave no single one.
    const Answer two = answerFor(claimsWith({{u"east"_s, FlRole::manager}, {u"north"_s, FlRole::operatorRole}}));
    EXPECT_EQ(two.alerting, (QList<Site>{sites.at(0), sites.at(2)}));
    EXPECT_FALSE(two.single);
    EXPECT_TRUE(two.canSetUp);

    // West has a role but is not in the list, so south alone counts and becomes the single site.
    const Answer one = answerFor(claimsWith({{u"south"_s, FlRole::operatorRole}, {u"west"_s, FlRole::manager}}));
    EXPECT_EQ(one.single, sites.at(1));
    EXPECT_TRUE(one.canSetUp);

    // No claims give a known empty list, not the missing value that a loading or failed list
    // gives.
    const Answer none = answerFor(std::nullopt);
    EXPECT_EQ(none.alerting, QList<Site>());
    EXPECT_FALSE(none.single);
    EXPECT_FALSE(none.canSetUp);
}

TEST(AlertingSites, UnknownWhileTheListLoadsOrFailed)
{
    const auto failing = [](Ref) -> QCoro::Task<QList<Site>> {
        // The co_return below makes the lambda a coroutine, so the exception ends up in the task
        // and does not leave the call itself.
        throw std::runtime_error("sites unavailable");
        co_return {};
    };
    const auto pending = [](Ref) -> QCoro::Task<QList<Site>> {
        // Static, so the promise outlives the coroutine; nothing sets it, and the list stays
        // loading.
        static Promise<void> never;
        co_await never.future();
        co_return {};
    };
    // Both answers use super admin claims, which give every site once the list is there, so a
    // missing value here comes from the list alone.
    for (const Answer &answer : {answerFor(claimsWith({}, true), failing), answerFor(claimsWith({}, true), pending, false)}) {
        EXPECT_FALSE(answer.alerting);
        EXPECT_FALSE(answer.single);
        EXPECT_FALSE(answer.canSetUp);
    }
}

// A security card's state from its inputs: the overview passed through as
// it loads, and each card's own inputs kept only for the card that shows them.
#include "features/security/state/securitycardstate.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

TEST(SecurityCardState, EachCardKeepsItsOwnInputs)
{
    SecurityCardInputs in;
    in.demo = true;
    in.passkeyAvailable = AsyncValue<bool>::data(true);
    in.canSetUpAlerts = true;
    in.sites = AsyncValue<QList<Site>>::data({Site{u"North Plant"_s, u"plant-7"_s}});
    in.overview = AsyncValue<SecurityOverview>::data(SecurityOverview{});

    struct Case {
        SecurityCard card;
        bool passkeyAvailable;
        bool canSetUpAlerts;
        qsizetype sites;
    };
    for (const Case &c : {Case{SecurityCard::passkeys, true, false, 0}, Case{SecurityCard::mobileNumber, false, true, 1},
                          Case{SecurityCard::approvalDevices, false, false, 0},
                          Case{SecurityCard::emailCodes, false, false, 0},
                          Case{SecurityCard::passkeyLogin, false, false, 0}}) {
        SCOPED_TRACE(int(c.card));
        in.card = c.card;
        const SecurityCardState state = securityCardState(in);
        EXPECT_TRUE(state.demo);
        EXPECT_EQ(state.overview, in.overview);
        EXPECT_EQ(state.passkeyAvailable, c.passkeyAvailable);
        EXPECT_EQ(state.canSetUpAlerts, c.canSetUpAlerts);
        EXPECT_EQ(state.sites.size(), c.sites);
    }
}

TEST(SecurityCardState, TheOverviewAndTheChecksAsTheyLoad)
{
    SecurityCardInputs in;
    in.card = SecurityCard::passkeys;
    // A check under way or failed counts as no passkey authenticator.
    in.passkeyAvailable = AsyncValue<bool>::loading();
    EXPECT_FALSE(securityCardState(in).passkeyAvailable);
    in.passkeyAvailable = AsyncValue<bool>::error(std::make_exception_ptr(std::runtime_error("no bridge")));
    EXPECT_FALSE(securityCardState(in).passkeyAvailable);

    const auto loaded = AsyncValue<SecurityOverview>::data(SecurityOverview{});
    const std::exception_ptr down = std::make_exception_ptr(std::runtime_error("down"));
    in.overview = AsyncValue<SecurityOverview>::errorAfter(loaded, down);
    const SecurityCardState stale = securityCardState(in);
    EXPECT_EQ(stale.overview.error(), down);
    EXPECT_TRUE(stale.overview.hasValue());

    // The site list still loading leaves the slugs.
    in.card = SecurityCard::mobileNumber;
    in.sites = AsyncValue<QList<Site>>::loading();
    EXPECT_TRUE(securityCardState(in).sites.isEmpty());
}

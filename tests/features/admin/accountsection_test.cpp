// The account section's identity header: the address made wrappable, the
// header's forms on the hub, in the index and on the page, and the
// super-admin flag followed only where it may show.
#include "features/admin/state/accountsection.h"

#include "core/kernel/container.h"
#include "data/sites/activesiteprovider.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/effectiveidentity.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The zero-width space: invisible, but a line may break at it.
const QString accountZwsp = QString(QChar(0x200B));

TEST(WrappableEmail, BreaksBeforeTheLastAt)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"ana@plant.example"_s, u"ana"_s + accountZwsp + u"@plant.example"_s},
        {u"a@b"_s, u"a"_s + accountZwsp + u"@b"_s},
        {u"odd@name@plant.example"_s, u"odd@name"_s + accountZwsp + u"@plant.example"_s},
        {u"@plant.example"_s, u"@plant.example"_s},
        {u"no-at-sign"_s, u"no-at-sign"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wrappableEmail(c.in), c.out) << c.in.toStdString();
}

using AcctPlace = SettingsIdentityPlacement;
using AcctEmph = AccountPillEmphasis;

// The second field is the key under which the claims further down store the role for this site.
const Site accountPlantA{u"Plant A"_s, u"plant-a"_s};

// Someone signed in who is not viewing as anyone: the fourth field, the acting flag, is false.
AccountHeaderState accountSignedIn(std::optional<FlRole> role, bool superAdmin = false)
{
    return AccountHeaderState{u"ana@plant.example"_s, accountPlantA, role, false, superAdmin};
}

TEST(AccountIdentityHeader, FormsByPlacementAndSession)
{
    const struct {
        const char *what;
        // The state may hold a super-admin flag that must not show. The viewing row has it set, so
        // the header has to leave it out by itself.
        AccountHeaderState state;
        AcctPlace placement;
        // The input, as opposed to `isSelected`, the expected result: a selected header on the hub
        // still comes out as not selected.
        bool selected;
        QString title;
        // Missing without a site on the page. In the index title and subtitle swap roles, so the
        // site moves up and the address goes below it.
        std::optional<QString> subtitle;
        QString spoken;
        // Each role has its own emphasis: client admin primary, manager secondary, operator
        // neutral. While viewing as someone, the one "Viewing as" pill takes the place of the role
        // pill, though the role is still spoken.
        QList<AccountPill> pills;
        // True where the super-admin pill shows, even when it is the sole pill, and false in the
        // other rows.
        bool wrap;
        // True on the hub and in the index, which lead to the page, and false on the page itself.
        bool tappable;
        // Follows the placement alone: true for the index rows, including the one without an
        // address.
        bool inset;
        bool isSelected;
    } cases[] = {
        {"the hub: address over site, role pill, opens the page", accountSignedIn(FlRole::manager), AcctPlace::onHub, false,
         u"ana@plant.example"_s, u"Plant A"_s, u"Signed in as ana@plant.example, Manager, at Plant A"_s,
         {{u"Manager"_s, AcctEmph::secondary}}, false, true, false, false},
        {"the index: site over the wrappable address, inset, selected", accountSignedIn(FlRole::operatorRole),
         AcctPlace::inIndex, true, u"Plant A"_s, u"ana"_s + accountZwsp + u"@plant.example"_s,
         u"Signed in as ana@plant.example, Operator, at Plant A"_s, {{u"Operator"_s, AcctEmph::neutral}}, false, true,
         true, true},
        {"selected only in the index", accountSignedIn(FlRole::operatorRole), AcctPlace::onHub, true, u"ana@plant.example"_s,
         u"Plant A"_s, u"Signed in as ana@plant.example, Operator, at Plant A"_s, {{u"Operator"_s, AcctEmph::neutral}},
         false, true, false, false},
        {"a super admin on the page", accountSignedIn(FlRole::clientAdmin, true), AcctPlace::onPage, false, u"ana@plant.example"_s,
         u"Plant A"_s, u"Signed in as ana@plant.example, Client admin, at Plant A, super admin"_s,
         {{u"Client admin"_s, AcctEmph::primary}, {u"Super admin"_s, AcctEmph::neutral}}, true, false, false, false},
        {"a super admin without a role at the site", accountSignedIn(std::nullopt, true), AcctPlace::onPage, false,
         u"ana@plant.example"_s, u"Plant A"_s, u"Signed in as ana@plant.example, at Plant A, super admin"_s,
         {{u"Super admin"_s, AcctEmph::neutral}}, true, false, false, false},
        {"a super admin on the hub: no super-admin pill", accountSignedIn(FlRole::clientAdmin, true), AcctPlace::onHub, false,
         u"ana@plant.example"_s, u"Plant A"_s, u"Signed in as ana@plant.example, Client admin, at Plant A"_s,
         {{u"Client admin"_s, AcctEmph::primary}}, false, true, false, false},
        {"a super admin in the index: no super-admin pill", accountSignedIn(FlRole::clientAdmin, true), AcctPlace::inIndex, false,
         u"Plant A"_s, u"ana"_s + accountZwsp + u"@plant.example"_s,
         u"Signed in as ana@plant.example, Client admin, at Plant A"_s, {{u"Client admin"_s, AcctEmph::primary}}, false,
         true, true, false},
        {"viewing as: the viewed address, one pill, never super admin",
         AccountHeaderState{u"olu@plant.example"_s, accountPlantA, FlRole::operatorRole, true, true}, AcctPlace::onPage, false,
         u"olu@plant.example"_s, u"Plant A"_s, u"Viewing as olu@plant.example, Operator, at Plant A"_s,
         {{u"Viewing as"_s, AcctEmph::primary}}, false, false, false, false},
        {"no site: no subtitle on the page",
         AccountHeaderState{u"ana@plant.example"_s, std::nullopt, std::nullopt, false, false}, AcctPlace::onPage, false,
         u"ana@plant.example"_s, std::nullopt, u"Signed in as ana@plant.example"_s, {}, false, false, false, false},
        {"no site: the index says signed in",
         AccountHeaderState{u"ana@plant.example"_s, std::nullopt, std::nullopt, false, false}, AcctPlace::inIndex, false,
         u"Signed in"_s, u"ana"_s + accountZwsp + u"@plant.example"_s, u"Signed in as ana@plant.example"_s, {}, false, true,
         true, false},
        {"an empty address: signed in, not compact in the index",
         AccountHeaderState{QString(), accountPlantA, FlRole::manager, false, false}, AcctPlace::inIndex, false, u"Signed in"_s,
         u"Plant A"_s, u"Signed in, Manager, at Plant A"_s, {{u"Manager"_s, AcctEmph::secondary}}, false, true, true,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const AccountIdentityHeaderContent header = accountIdentityHeader(c.state, c.placement, c.selected);
        EXPECT_EQ(header.title, c.title);
        EXPECT_EQ(header.subtitle, c.subtitle);
        EXPECT_EQ(header.semanticLabel, c.spoken);
        EXPECT_EQ(header.pills, c.pills);
        EXPECT_EQ(header.pillsWrap, c.wrap);
        EXPECT_EQ(header.tappable, c.tappable);
        EXPECT_EQ(header.inset, c.inset);
        EXPECT_EQ(header.selected, c.isSelected);
    }
}

TEST(AccountIdentityHeader, TheMonogramComesFromTheAddressOrTheWordUser)
{
    EXPECT_EQ(accountIdentityHeader(accountSignedIn(FlRole::manager), AcctPlace::onPage, false).avatarIdentity,
              u"ana@plant.example"_s);
    // Neither address, site nor role. The avatar falls back to "user", while the title and the
    // spoken text are just "Signed in", with no dangling "as".
    const AccountHeaderState nobody{QString(), std::nullopt, std::nullopt, false, false};
    const AccountIdentityHeaderContent header = accountIdentityHeader(nobody, AcctPlace::onHub, false);
    EXPECT_EQ(header.avatarIdentity, u"user"_s);
    EXPECT_EQ(header.title, u"Signed in"_s);
    EXPECT_EQ(header.semanticLabel, u"Signed in"_s);
    EXPECT_TRUE(header.pills.isEmpty());
}

// The acting flag as a test sets it.
class AccountTestActing : public Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool on) { setState(on); }
};
// The overrides below watch this one flag, so that acting, identity and role change together, as
// they would in a real session.
const NotifierProvider<AccountTestActing> accountTestActing(u"accountTestActing"_s);

// The header's inputs follow the session; the real super-admin flag is read
// only for the page while nobody is viewed as.
TEST(AccountHeaderState, FollowsTheSessionAndReadsSuperAdminOnlyOnThePage)
{
    // Shared with the override's lambda, so the test can read the count after the lambda has been
    // moved into the container.
    auto superAdminReads = std::make_shared<int>(0);
    ProviderContainer container({
        overrideWith(isActingProvider, [](Ref &ref) { return ref.watch(accountTestActing); }),
        overrideWith(effectiveIdentityProvider,
                     [](Ref &ref) -> std::optional<EffectiveIdentity> {
                         // Watching, and not just reading, makes the identity be worked out again
                         // when the flag changes.
                         if (ref.watch(accountTestActing))
                             return EffectiveIdentity{u"olu@plant.example"_s, u"Olu"_s, u"olu"_s};
                         return EffectiveIdentity{u"ana@plant.example"_s, std::nullopt, u"sub-1"_s};
                     }),
        overrideWithValue(activeSiteProvider, std::optional<Site>(accountPlantA)),
        overrideWith(flClaimsProvider,
                     [](Ref &ref) -> std::optional<FlClaims> {
                         FlClaims claims;
                         // Keyed by the site's "plant-a", so the header state finds the role for
                         // the active site. The role changes from client admin to operator with
                         // the flag.
                         claims.roles = {{u"plant-a"_s, ref.watch(accountTestActing) ? FlRole::operatorRole
                                                                               : FlRole::clientAdmin}};
                         return claims;
                     }),
        overrideWith(realSuperAdminProvider,
                     [superAdminReads](Ref &) {
                         // Counts how often the provider is built; reads served from its kept
                         // value add nothing.
                         ++*superAdminReads;
                         return true;
                     }),
    });

    // The argument says whether the state is for the page. With false the flag stays false,
    // although the override would answer true.
    const AccountHeaderState onHub = container.read(accountHeaderStateProvider(false));
    EXPECT_EQ(onHub, (AccountHeaderState{u"ana@plant.example"_s, accountPlantA, FlRole::clientAdmin, false, false}));
    EXPECT_EQ(*superAdminReads, 0) << "the hub and the index never show it";

    // The subscription keeps the page's state alive, so the read after it uses the same value and
    // the count is 1, not 2.
    auto page = container.listen(accountHeaderStateProvider(true), [](const AccountHeaderState &) {});
    EXPECT_TRUE(container.read(accountHeaderStateProvider(true)).realSuperAdmin);
    EXPECT_EQ(*superAdminReads, 1);

    container.read(accountTestActing.notifier()).set(true);
    (void)korvo::testing::settleUntilQuiet();
    const AccountHeaderState viewing = container.read(accountHeaderStateProvider(true));
    // The last field is false although the override still gives true: while acting, the signed-in
    // user's own flag is not taken over.
    EXPECT_EQ(viewing, (AccountHeaderState{u"olu@plant.example"_s, accountPlantA, FlRole::operatorRole, true, false}));
    const AccountIdentityHeaderContent header = accountIdentityHeader(viewing, AcctPlace::onPage, false);
    EXPECT_EQ(header.pills, (QList<AccountPill>{{u"Viewing as"_s, AcctEmph::primary}}));
}

} // namespace

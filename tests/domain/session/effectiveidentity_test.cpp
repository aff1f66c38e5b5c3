// Who "me" is: the viewed user while viewing as someone, else the signed-in user.
#include "core/kernel/providers.h"
#include "domain/session/actingas.h"
#include "domain/session/effectiveidentity.h"
#include "domain/session/sessiontoken.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

TEST(EffectiveIdentity, FollowsTheSignInAndTheViewAsSession)
{
    // Captured by reference in both overrides, so it has to be declared before the container and
    // outlive it.
    const std::optional<QString> email = u"kim@plant.example"_s;
    ProviderContainer container({overrideWith(sessionEmailProvider, [&email](Ref &) { return email; }),
                                 overrideWith(sessionSubjectProvider, [&email](Ref &) -> std::optional<QString> {
                                     return email ? std::optional(u"sub-kim"_s) : std::nullopt;
                                 })});
    // Reads the provider afresh on each call, so every check sees the identity after the session
    // change just made.
    auto me = [&container] { return container.read(effectiveIdentityProvider); };

    EXPECT_EQ(me(), (EffectiveIdentity{u"kim@plant.example"_s, std::nullopt, u"sub-kim"_s}));

    auto &session = container.read(actingAsProvider.notifier());
    ActingAs bo = korvo::testing::viewingAs(u"bo"_s, u"Bo Lind"_s);
    bo.email = u"bo@plant.example"_s;
    session.adopt(bo);
    // The third field is now "bo", the first argument given to viewingAs, in place of the
    // signed-in subject "sub-kim".
    EXPECT_EQ(me(), (EffectiveIdentity{u"bo@plant.example"_s, u"Bo Lind"_s, u"bo"_s}));
    // A viewed user without a name.
    ActingAs cy = korvo::testing::viewingAs(u"cy"_s, std::nullopt, true);
    cy.email = u"cy@plant.example"_s;
    // Adopted while Bo's session is still active: the new session replaces it whole, and the name
    // becomes empty rather than staying "Bo Lind".
    session.adopt(cy);
    EXPECT_EQ(me(), (EffectiveIdentity{u"cy@plant.example"_s, std::nullopt, u"cy"_s}));

    // Ending the session brings back the signed-in user in the same container, with no new
    // sign-in.
    session.expire();
    EXPECT_EQ(me()->email, u"kim@plant.example"_s);

}

TEST(EffectiveIdentity, NoneWhenSignedOut)
{
    ProviderContainer container({overrideWithValue(sessionEmailProvider, std::optional<QString>()),
                                 overrideWithValue(sessionSubjectProvider, std::optional<QString>())});
    // No identity at all, as opposed to one whose fields are empty.
    EXPECT_EQ(container.read(effectiveIdentityProvider), std::nullopt);
}

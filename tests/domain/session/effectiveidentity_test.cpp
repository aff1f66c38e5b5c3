// Who "me" is: the viewed user while viewing as someone, else the signed-in user.
#include "core/kernel/providers.h"
#include "domain/session/actingas.h"
#include "domain/session/effectiveidentity.h"
#include "domain/session/sessiontoken.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

TEST(EffectiveIdentity, FollowsTheSignInAndTheViewAsSession)
{
    const std::optional<QString> email = u"kim@plant.example"_s;
    ProviderContainer container({overrideWith(sessionEmailProvider, [&email](Ref &) { return email; }),
                                 overrideWith(sessionSubjectProvider, [&email](Ref &) -> std::optional<QString> {
                                     return email ? std::optional(u"sub-kim"_s) : std::nullopt;
                                 })});
    auto me = [&container] { return container.read(effectiveIdentityProvider); };

    EXPECT_EQ(me(), (EffectiveIdentity{u"kim@plant.example"_s, std::nullopt, u"sub-kim"_s}));

    auto &session = container.read(actingAsProvider.notifier());
    auto &contact = container.read(viewedContactProvider.notifier());
    contact.set(ViewedContact{u"bo@plant.example"_s, u"Bo Lind"_s});
    session.adopt(ActingAs{u"bo"_s, u"Bo Lind"_s, nullptr, false, {}});
    EXPECT_EQ(me(), (EffectiveIdentity{u"bo@plant.example"_s, u"Bo Lind"_s, u"bo"_s}));
    // A viewed user without a name.
    contact.set(ViewedContact{u"cy@plant.example"_s, std::nullopt});
    session.adopt(ActingAs{u"cy"_s, u"cy@plant.example"_s, nullptr, true, {}});
    EXPECT_EQ(me(), (EffectiveIdentity{u"cy@plant.example"_s, std::nullopt, u"cy"_s}));

    session.stop();
    EXPECT_EQ(me()->email, u"kim@plant.example"_s);

}

TEST(EffectiveIdentity, NoneWhenSignedOut)
{
    ProviderContainer container({overrideWithValue(sessionEmailProvider, std::optional<QString>()),
                                 overrideWithValue(sessionSubjectProvider, std::optional<QString>())});
    EXPECT_EQ(container.read(effectiveIdentityProvider), std::nullopt);
}

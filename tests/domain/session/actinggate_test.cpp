// The view-as write gate.
#include "core/kernel/providers.h"
#include "domain/session/actinggate.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// A write as a notifier would start it: the gate first, then the work.
const Provider<int> gatedWrite(u"gatedWrite"_s, [](Ref &ref) {
    // Throws when the write is refused, so the return below is never reached and the build fails
    // with the gate's exception.
    requireActionsAllowed(ref);
    return 1;
});

} // namespace

TEST(ActingGate, RefusalOnlyWhileViewingWithActionsOff)
{
    EXPECT_FALSE(actingReadOnlyRefusal(std::nullopt));
    EXPECT_FALSE(actingReadOnlyRefusal(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, true)));
    // The third argument turns actions on. Left out, as here, it gives a read-only session, the
    // one case of the three that is refused.
    const auto refusal = actingReadOnlyRefusal(korvo::testing::viewingAs(u"ann"_s, u"Ann Example"_s));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message(), u"You're viewing as Ann Example \u2014 actions are off while viewing as someone. "
                                  u"Turn them on in Settings \u203a Admin tools."_s);
}

TEST(ActingGate, ReadsTheSessionAtEachCall)
{
    ProviderContainer container;
    EXPECT_NO_THROW(requireActionsAllowed(container)) << "no session";

    auto &session = container.read(actingAsProvider.notifier());
    // adopt() puts a session in place directly, so no backend or HTTP client is needed.
    session.adopt(korvo::testing::viewingAs(u"bo"_s, u"bo@example.com"_s));
    try {
        requireActionsAllowed(container);
        // Reached only if the gate did not throw. FAIL() returns from the test and throws nothing
        // by default, so the catch below does not swallow it.
        FAIL() << "a read-only session lets a write through";
    } catch (const ActingReadOnlyException &refusal) {
        EXPECT_TRUE(refusal.message().startsWith(u"You're viewing as bo@example.com \u2014 "_s));
    }
    // Through a build's reference too; the failure becomes the provider's error.
    EXPECT_THROW(container.read(gatedWrite), ActingReadOnlyException);

    // Adopting again replaces the read-only session without ending it first.
    session.adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo"_s, true));
    EXPECT_NO_THROW(requireActionsAllowed(container)) << "actions turned on take effect at the next call";
    // With the session ended, the gate is open again, as it was before the first one.
    session.expire();
    EXPECT_NO_THROW(requireActionsAllowed(container));
}

// The approval screen's faces against a fake backend, found by their names
// only: the first load, a failed load, a pending request (with and without
// this device's passkey), a refused deny and a denied request. Each face is
// written as a picture (KORVO_TEST_TMP/stepup-approval-faces/) with the
// pointer off every control, so that a change of the screen's plumbing can
// be compared pixel for pixel (tools/pictures/samepixels.sh).
#include "features/stepup/ui/registerstepup.h"
#include "routing/featureregistries.h"
#include "stepupuifixture.h"

#include "qml/qmlfixture.h"

#include "routing/screenregistry.h"
#include "ui/viewmodel/containerscope.h"

#include <QQuickItem>
#include <QTest>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

// The tests take the app's own route to the screen: the feature registers itself, the registry
// hands out the approval screen, and the QML window loads it against the fixture's container. A
// test then waits for a named item, compares faces() and takes its pictures.
class ApprovalFaces : public StepUpUiFixture {
protected:
    void SetUp() override
    {
        registerStepUp(registries);
        // The engine is given a plain pointer to the container, so the scene has to go before the
        // container does; TearDown clears it for that reason.
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { settle(); };
    }
    void TearDown() override
    {
        qml.clear();
        settle();
    }

    // A failed ASSERT in here ends this helper and not the calling test, which then runs on to its
    // next check.
    void show(const QString &id, int width = 900)
    {
        ASSERT_TRUE(qml.show(registries.screens.screenFor(routing::RouteKind::approval), QSize(width, 760),
                             {{u"challengeId"_s, id}}));
    }
    [[nodiscard]] bool shown(const QString &name) const { return qml.visibleItem(name) != nullptr; }
    // A hidden or missing item gives an empty string, so comparing with a sentence also proves
    // that the item is visible.
    [[nodiscard]] QString text(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property("text").toString() : QString();
    }
    // The lines and buttons shown, in the screen's order.
    [[nodiscard]] QString faces() const
    {
        // The result follows the order of this list, not the positions on screen. Comparing the
        // whole string also proves that the names left out of it are hidden.
        QStringList names;
        for (const QString &name : {u"approval-loading"_s, u"approval-load-error"_s, u"approval-headline"_s,
                                    u"approval-error"_s, u"approval-card"_s, u"approval-actions"_s,
                                    u"approval-deny"_s, u"approval-approve"_s, u"approval-done"_s}) {
            if (shown(name))
                names << name;
        }
        return names.join(u',');
    }
    // In light and dark, with the pointer off every control.
    void pictures(const QString &name)
    {
        // After a click the pointer would still rest on the button and its hover look would be in
        // the picture. In a window 760 high the pointer goes to (2, 758), the bottom left corner.
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        settle();
        qml.picture(u"stepup-approval-faces"_s, name + u"-light"_s, ds::AppearanceMode::light);
        qml.picture(u"stepup-approval-faces"_s, name + u"-dark"_s, ds::AppearanceMode::dark);
    }

    // Reduced motion keeps a picture from catching an animation halfway, which would break a pixel
    // comparison.
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    FeatureRegistries registries;
};

// There are no passkey options in this answer, so Approve stays hidden whatever the bridge says.
const char *kPending = R"({"status": "pending", "client": "North Basin",
    "command": {"label": "Start feed pump 2"}, "expires_at": "2024-01-01T00:04:30Z"})";

} // namespace

TEST_F(ApprovalFaces, FirstLoadThenTheRequest)
{
    server.on("GET", u"/stepup/ch-1"_s, always(200, kPending));
    // Hold the answers before the screen opens; otherwise the request could be answered before the
    // loading face is looked at.
    server.setHoldAnswers(true);
    show(u"ch-1"_s);
    settle();
    EXPECT_EQ(faces(), u"approval-loading"_s);
    EXPECT_EQ(text(u"approval-loading"_s), u"Checking the request…"_s);
    pictures(u"loading"_s);

    // Stop holding first, so that the requests after the released one are answered at once.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return shown(u"approval-card"_s); }, u"approval-card shown"_s));
    settle();
    EXPECT_EQ(faces(), u"approval-headline,approval-card,approval-actions,approval-deny,approval-done"_s);
    pictures(u"pending"_s);

    // This refusal leaves the request pending, so Deny stays on screen and can be clicked again
    // below.
    server.on("POST", u"/stepup/ch-1/deny"_s, always(409, R"({"detail": {"code": "stepup_unavailable"}})"));
    qml.click(u"approval-deny"_s);
    ASSERT_TRUE(waitUntil([&] { return shown(u"approval-error"_s); }, u"approval-error shown"_s));
    settle();
    EXPECT_EQ(text(u"approval-error"_s), u"Verification is unavailable right now. Try again in a moment."_s);
    pictures(u"deny-refused"_s);

    // Replaces the refusal for the same path, so the second click succeeds.
    server.on("POST", u"/stepup/ch-1/deny"_s, always(200, R"({"ok": true})"));
    qml.click(u"approval-deny"_s);
    ASSERT_TRUE(waitUntil([&] { return !shown(u"approval-deny"_s); }, u"approval-deny gone"_s));
    settle();
    // The error line is missing from this list: the successful second try has cleared it.
    EXPECT_EQ(faces(), u"approval-headline,approval-card,approval-actions,approval-done"_s);
    EXPECT_EQ(text(u"approval-headline"_s), u"Denied. Nothing was sent to the equipment."_s);
    pictures(u"denied"_s);
}

TEST_F(ApprovalFaces, PendingWithThisDevicesPasskey)
{
    // Approve needs both the bridge's yes and the passkey options in the answer.
    bridge->available = true;
    server.on("GET", u"/stepup/ch-1"_s,
              always(200, R"({"status": "pending", "client": "North Basin", "passkey_options": {"challenge": "x"}})"));
    show(u"ch-1"_s);
    ASSERT_TRUE(waitUntil([&] { return shown(u"approval-approve"_s); }, u"approval-approve shown"_s));
    settle();
    // With Approve on offer the Done button is not shown, unlike in the faces without it.
    EXPECT_EQ(faces(), u"approval-headline,approval-card,approval-actions,approval-deny,approval-approve"_s);
    pictures(u"pending-passkey"_s);
}

TEST_F(ApprovalFaces, FailedLoads)
{
    server.on("GET", u"/stepup/gone"_s, always(404, R"({"detail": {"code": "challenge_expired"}})"));
    show(u"gone"_s);
    ASSERT_TRUE(waitUntil([&] { return shown(u"approval-load-error"_s); }, u"approval-load-error shown"_s));
    settle();
    EXPECT_EQ(faces(), u"approval-load-error,approval-actions,approval-done"_s);
    EXPECT_EQ(text(u"approval-load-error"_s), u"This verification expired. Start again."_s);
    pictures(u"failed"_s);

    // The refusal is decided without asking the backend, so there is no answer to wait for and
    // settling is enough. The narrow width also pictures the face at 420.
    show(u"../me/security"_s, 420);
    settle();
    EXPECT_EQ(faces(), u"approval-load-error,approval-actions,approval-done"_s);
    EXPECT_EQ(text(u"approval-load-error"_s), u"Couldn't load this request."_s);
    pictures(u"refused-420"_s);
}

// "Send a test alert" in a window as a person uses it: a click sends, the
// answers are reached with Tab and pressed with Space or Enter, "No" shows
// the numbered steps and "Send again", and a picture of each face.
#include "clock/virtualclock.h"
#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/push/devicepushstate.h"
#include "features/notify/state/testpushrow.h"
#include "http/fakehttpserver.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

const QString tpuPath = u"/me/devices/dev-1/test"_s;

// Shows the real QML row in a window and drives it with clicks and keys, over a container, a
// virtual clock and a loopback server. A click travels from the item through the row's state to
// the server, and receive() plays the push that comes back. The helpers that act on the window
// settle afterwards, so the next check sees the finished face.
class TestPushRowUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock->installAsDefault();
        ASSERT_TRUE(server.listen());
        // Answers whatever has no scripted response, so the tests here send without enqueueing
        // anything.
        server.setFallback([](const RecordedRequest &) { return answer(200, R"({"outcome":"accepted"})"); });
        http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000}, {}, *clock);
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanHttpProvider, http),
            overrideClock(clock),
            overrideWithValue(thisDeviceIdProvider, u"dev-1"_s),
            overrideWithValue(appConfigProvider, std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(
                                                     server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s))),
        });
        // Attached before the source is shown, so the container is in place when the row is
        // created.
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { (void)settleUntilQuiet(); };
        // In the 480 wide window the card is 448 wide, which leaves 16 on either side.
        ASSERT_TRUE(qml.showSource(R"(import QtQuick
import Korvo.DesignSystem
import Korvo.Notify
Rectangle {
    color: Fernlo.colors.background
    KorvoSettingCard {
        x: 16; y: 16; width: parent.width - 32
        header: "Push on this device"
        TestPushRow { objectName: "under-test" }
    }
})",
                                   QSize(480, 640), {}, QUrl(u"qrc:/test/testpush.qml"_s)));
        qml.settle();
    }
    // The reverse of SetUp: the items go while the container still exists, then the engine lets go
    // of it, and only then is it disposed. Held answers are released last, so they find no row on
    // screen.
    void TearDown() override
    {
        qml.clear();
        (void)settleUntilQuiet();
        attachContainer(&qml.engine, nullptr);
        container->dispose();
        server.releaseHeld();
        (void)settleUntilQuiet();
    }

    [[nodiscard]] QString subtitle() const
    {
        QQuickItem *row = qml.visibleItem(u"test-push-row"_s);
        // An empty subtitle is a real state, the one after "No", so a missing row gets a text of
        // its own and can't pass for it.
        return row ? row->property("subtitle").toString() : u"<no row>"_s;
    }
    void receive()
    {
        container->read(pushTestReceiptProvider.notifier()).record(u"dev-1"_s);
        qml.settle();
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(qml.window.get(), key);
        qml.settle();
    }
    // Tab until the item named `name` has the focus.
    bool tabTo(const QString &name)
    {
        // The focus is checked before each Tab, so an item up to seven Tabs away is found. The
        // limit also ends the loop when the name never gets the focus.
        for (int i = 0; i < 8; ++i) {
            QQuickItem *focused = qml.window->activeFocusItem();
            if (focused && focused->objectName() == name)
                return true;
            press(Qt::Key_Tab);
        }
        return false;
    }
    [[nodiscard]] QStringList stepTexts() const
    {
        QStringList out;
        // A std::function, because the lambda has to call itself by name. It collects texts in the
        // order of the child items, which the tests rely on for the first and last step.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            // Returning here leaves out the whole subtree, so steps inside a hidden block are not
            // counted.
            if (!item->isVisible())
                return;
            if (item->objectName() == u"test-push-guidance-step"_s)
                out << item->property("text").toString();
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(qml.window->contentItem());
        return out;
    }
    void facePicture(const QString &name)
    {
        // Parks the pointer in the bottom left corner, away from the card, so no hover ink gets
        // into the picture.
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        qml.settle();
        qml.picture(u"notify-test-push"_s, name, ds::AppearanceMode::light);
    }

    std::shared_ptr<VirtualClock> clock =
        std::make_shared<VirtualClock>(QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC));
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<ProviderContainer> container;
    // Declared last and so destroyed first, before the container and the clock that its engine was
    // used with.
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(TestPushRowUi, ClickToSendThenAnswerYesWithTheKeyboard)
{
    EXPECT_EQ(subtitle(), u"Proves a push reaches and shows on this device"_s);
    EXPECT_FALSE(qml.visibleItem(u"test-push-yes"_s));
    facePicture(u"idle"_s);

    // Without this the answer could arrive while the click settles, and "Sending…" would be gone
    // before it is read.
    server.setHoldAnswers(true);
    qml.click(u"test-push-row"_s);
    EXPECT_EQ(subtitle(), u"Sending…"_s);
    server.setHoldAnswers(false);
    server.releaseHeld();
    qml.settle();
    EXPECT_EQ(subtitle(), u"Sent — waiting for it to arrive on this device…"_s);
    facePicture(u"waiting"_s);
    qml.click(u"test-push-row"_s);
    EXPECT_EQ(server.requests().size(), 1) << "the row is off while it waits";

    // The pointer leaves first: under Qt 6.4 a row that a Column reveals
    // under a still pointer keeps its hover ink until the pointer crosses it.
    QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
    receive();
    EXPECT_EQ(subtitle(), u"Did a notification just appear on this device?"_s);
    ASSERT_TRUE(qml.visibleItem(u"test-push-yes"_s));
    EXPECT_EQ(qml.visibleItem(u"test-push-yes"_s)->property("title").toString(), u"Yes, it appeared"_s);
    EXPECT_EQ(qml.visibleItem(u"test-push-no"_s)->property("title").toString(), u"No, nothing appeared"_s);
    facePicture(u"asking"_s);

    // Reaching the answer by Tab shows that the revealed rows take part in the focus order, which
    // a click would not.
    ASSERT_TRUE(tabTo(u"test-push-yes"_s));
    press(Qt::Key_Space);
    EXPECT_EQ(subtitle(), u"Confirmed: push shows on this device."_s);
    EXPECT_TRUE(container->read(pushConfirmedProvider));
    EXPECT_FALSE(qml.visibleItem(u"test-push-yes"_s));

    clock->advance(TestPushRowState::resetMs);
    qml.settle();
    EXPECT_EQ(subtitle(), u"Confirmed on this device · send another"_s);
}

TEST_F(TestPushRowUi, NoShowsTheStepsAndSendAgainSends)
{
    // Confirmed beforehand, so the false after "No" is a change and not the starting value.
    container->read(pushConfirmedProvider.notifier()).confirm();
    qml.click(u"test-push-row"_s);
    QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
    receive();
    ASSERT_TRUE(tabTo(u"test-push-no"_s));
    press(Qt::Key_Return);
    EXPECT_FALSE(container->read(pushConfirmedProvider));
    // The row's own line goes empty because the words move into the guidance below it.
    EXPECT_EQ(subtitle(), QString());
    QQuickItem *title = qml.visibleItem(u"test-push-guidance-title"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), u"Windows is not showing Fernlo Beta notifications."_s);
    const QStringList steps = stepTexts();
    // Fatal, since first() and last() must not be called on an empty list.
    ASSERT_EQ(steps.size(), 5);
    EXPECT_EQ(steps.first(), u"1. Open Settings, then System, then Notifications."_s);
    EXPECT_EQ(steps.last(), u"5. Come back here and tap Send again."_s);
    QQuickItem *again = qml.visibleItem(u"test-push-send-again"_s);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->property("title").toString(), u"Send again"_s);
    facePicture(u"not-seen"_s);

    clock->advance(5 * 60'000);
    qml.settle();
    ASSERT_TRUE(qml.visibleItem(u"test-push-send-again"_s)) << "the steps stay past 30 s";

    ASSERT_TRUE(tabTo(u"test-push-send-again"_s));
    press(Qt::Key_Space);
    // One request from the first click and one from "Send again"; the key press must not send
    // twice.
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(subtitle(), u"Sent — waiting for it to arrive on this device…"_s);
    EXPECT_FALSE(qml.visibleItem(u"test-push-guidance-title"_s));

    // Nothing comes: the error text under the row.
    clock->advance(TestPushRowState::waitingMs);
    qml.settle();
    QQuickItem *error = qml.visibleItem(u"test-push-error"_s);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->property("text").toString().startsWith(u"The push service accepted it, but it never reached"_s));
    facePicture(u"not-received"_s);
}

// "Ways to reach you" and its rows as a person uses them: presses, keys and
// hover on the add rows, the switches (with the turn-off question) and the
// quick buttons, the failure face with "Try again", and pictures of the
// view in the three appearances at 500 and 1300 px.
#include "inmemorynotifyarea.h"

#include "core/kernel/async.h"
#include "core/kernel/container.h"
#include "core/push/pushproviders.h"
#include "data/devices/receivingpushdevices.h"
#include "data/notify/selfnotify.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/alertingsites.h"
#include "features/notify/ui/notifysheets.h"
#include "modal/modalshell.h"
#include "qml/qmlfixture.h"
#include "ui/viewmodel/containerscope.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Used by SetUp for the backend's data, the alerting list and the active site alike. The texts
// expected below contain its name, and the logged writes contain its slug.
const Site northSite{u"North Basin"_s, u"north-basin"_s};

// Stands in for a device where push is supported and already permitted. It still hands out no
// token and empty streams, so nothing arrives through it during a test.
class ReceivingPush final : public PushService {
public:
    // An empty optional means there is no reason against push, so the service counts as supported.
    std::optional<PushUnsupportedReason> unsupportedReason() const override { return std::nullopt; }
    QCoro::Task<std::optional<QString>> token() override { co_return std::nullopt; }
    PushStream<QString> tokenRefreshes() override { return {}; }
    QCoro::Task<PushPermission> permissionStatus() override { co_return PushPermission::authorized; }
    QCoro::Task<PushPermission> requestPermission() override { co_return PushPermission::authorized; }
    PushStream<ForegroundMessage> foregroundMessages() override { return {}; }
    PushStream<AppLinkTarget> deepLinkRoutes() override { return {}; }
    QCoro::Task<bool> openNotificationSettings() override { co_return false; }
};

// The sheets answer what the test scripted; the verify sheet only records.
struct ScriptedSheets {
    // Left empty, the add sheet closes without a draft. The lambda reads this when the sheet
    // opens, so a test may fill it in after the view is on screen, as long as that is before the
    // press.
    std::optional<NotifyMethodDraft> addAnswer;
    // One line per recorded sheet in the order they opened, such as "add sms" followed by "verify
    // m-new-1 +44 7700 900789". Sequence checks compare the whole list.
    QStringList opened;
    QList<VerifyStart> verifyStarts;
};

// Each recording lambda holds its own shared_ptr to the script, so the script lives as long as the
// sheets do, and what a test changes in it later is seen at the next call. The bodies contain no
// co_await, so a sheet answers without waiting for anything.
std::shared_ptr<const NotifySheets> scriptedSheets(std::shared_ptr<ScriptedSheets> script)
{
    auto sheets = std::make_shared<NotifySheets>();
    sheets->addMethod = [script](QQuickItem *, NotifyChannel channel, NotifySelf, QString)
        -> QCoro::Task<std::optional<NotifyMethodDraft>> {
        script->opened.append(u"add "_s + channel.channel);
        // Hands out a copy of the answer, so the script keeps it and a second press would get the
        // same draft.
        co_return std::optional<NotifyMethodDraft>(script->addAnswer);
    };
    // The parameters left unnamed are ignored; a change to what the view passes there goes
    // unnoticed by these tests.
    sheets->verifyCode = [script](QQuickItem *, QString, QString, std::optional<QDateTime>, QString destination, bool,
                                  QString methodId, QString, VerifyStart start) -> QCoro::Task<std::optional<bool>> {
        script->opened.append(u"verify "_s + methodId + u' ' + destination);
        script->verifyStarts.append(start);
        co_return std::optional<bool>(true);
    };
    // Neither this sheet nor the one for firing times records that it opened, and both come back
    // empty. A test that needs to see them has to extend the script first.
    sheets->renameMethod = [](QQuickItem *, QString, QString) -> QCoro::Task<std::optional<QString>> {
        co_return std::nullopt;
    };
    sheets->fires = [](QQuickItem *, QList<int>, QString) -> QCoro::Task<std::optional<QList<int>>> {
        co_return std::nullopt;
    };
    sheets->method = [script](QQuickItem *, NotifyMethod method, NotifySelf, QString)
        -> QCoro::Task<std::optional<MethodSheetAction>> {
        script->opened.append(u"method "_s + method.id);
        co_return std::nullopt;
    };
    return sheets;
}

class ContactMethodsViewUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One number that is routed and one that is not: m-1 is live with the delays 0 and 5, m-2
        // is silent with none. The expected texts and the count of quick buttons in the tests
        // follow from this pair, so changing it here changes them there.
        client->sites.insert(northSite.slug,
                             smsSite({smsMethod(u"m-1"_s, u"Cell"_s, u"+44 7700 900123"_s, NotifyMethodState::live, {0, 5}),
                                      smsMethod(u"m-2"_s, u"Night desk"_s, u"+44 7700 900456"_s,
                                                NotifyMethodState::silent, {})},
                                     5));
        // The shared pointers are converted to their interface types because the override must
        // match the provider's value type. The fixture keeps its own concrete pointer to the same
        // client, which is how a test scripts refusals and reads the writes.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanNotifyClientProvider, std::shared_ptr<TolvanNotifyClient>(client)),
            overrideWithValue(alertingSitesProvider, alerting),
            overrideWithValue(activeSiteProvider, std::optional(northSite)),
            overrideWithValue(pushServiceProvider, std::shared_ptr<PushService>(std::make_shared<ReceivingPush>())),
            overrideWithValue(receivingPushDeviceCountProvider, std::optional<int>(2)),
            overrideWithValue(notifySheetsProvider, scriptedSheets(script)),
        });
        // Has to happen before showView loads any QML, since the view's data comes from this
        // container.
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { (void)settleUntilQuiet(); };
    }
    // What the test started runs out with the window and the container.
    void TearDown() override
    {
        // The order matters: pending work runs out first, then the window goes, and only then is
        // the container detached from the engine and disposed. Disposing it earlier would leave a
        // live view bound to a dead container. The settling in between lets deferred work of each
        // step finish before the next one.
        settle();
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
        container->dispose();
        settle();
    }
    void showView(QSize size = QSize(500, 1100))
    {
        // A failed ASSERT in a helper returns from the helper and not from the test, so the tests
        // check for an item of the view themselves before they go on. The Loader leaves a 16 px
        // margin on each side, which facePicture relies on.
        ASSERT_TRUE(shell.show(size, u"Loader { objectName: \"view\"; x: 16; y: 16; width: parent.width - 32; "
                                     u"height: parent.height - 32; "
                                     u"source: \"qrc:/qt/qml/Korvo/Notify/ContactMethodsView.qml\" }"_s));
        settle();
    }
    static void settle() { (void)settleUntilQuiet(); }
    QString text(const QString &name) const
    {
        // A missing or hidden item gives an empty string, so a comparison with expected words
        // fails cleanly where a null pointer would have crashed.
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property("text").toString() : QString();
    }
    // The visible items named `name`, in the visual tree's order.
    QList<QQuickItem *> visibleNamed(const QString &name) const
    {
        QList<QQuickItem *> found;
        // A std::function because the lambda has to call itself by name. The walk visits a parent
        // before its children, which gives the order the tests index into.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            // Skipping the whole subtree loses nothing: a QQuickItem under an invisible parent
            // reports itself invisible too. Items scrolled out of the viewport still count as
            // visible.
            if (!item->isVisible())
                return;
            if (item->objectName() == name)
                found.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(qml.window->contentItem());
        return found;
    }
    void press(Qt::Key key)
    {
        // The key goes to the window, which passes it to the item with active focus. Call
        // forceActiveFocus on the control first.
        QTest::keyClick(qml.window.get(), key);
        settle();
    }
    void pictures(const QString &name)
    {
        // The width becomes part of the name, so the runs at 500 and 1300 px do not overwrite each
        // other: "contact-methods-500-light" next to "contact-methods-1300-light".
        const QString w = QString::number(qml.window->width());
        qml.picture(u"notify-views"_s, name + u'-' + w + u"-light"_s, ds::AppearanceMode::light);
        qml.picture(u"notify-views"_s, name + u'-' + w + u"-dark"_s, ds::AppearanceMode::dark);
        qml.picture(u"notify-views"_s, name + u'-' + w + u"-contrast"_s, ds::AppearanceMode::highContrast);
    }

    // With the pointer off every control, so no hover shows.
    void facePicture(const QString &name)
    {
        // Two pixels in from the lower left corner lies inside the 16 px margin around the Loader.
        // In a window 900 px high that is the point (2, 898).
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        settle();
        qml.picture(u"notify-faces"_s, name, ds::AppearanceMode::light);
    }

    // A derived fixture may replace this in its constructor. By the time a test body runs it is
    // too late, because SetUp has already built the override from it.
    std::optional<QList<Site>> alerting = QList<Site>{northSite};
    std::shared_ptr<InMemoryNotifyArea> client = std::make_shared<InMemoryNotifyArea>();
    std::shared_ptr<ScriptedSheets> script = std::make_shared<ScriptedSheets>();
    std::unique_ptr<ProviderContainer> container;
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Built from qml, so it must stay declared after it. Members are constructed in this order and
    // destroyed in reverse, which lets the shell go before the fixture it refers to.
    ModalShell shell{qml};
};

} // namespace

TEST_F(ContactMethodsViewUi, TheSiteCardReadsTheSetup)
{
    showView();
    ASSERT_TRUE(qml.visibleItem(u"contact-methods-site-card"_s));
    // The verdict sums up the two switches below it: push is on and a text number is live, so both
    // ways are named. The silent m-2 adds nothing to the sentence.
    QQuickItem *verdict = qml.visibleItem(u"notify-verdict-row"_s);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->property("title").toString(), u"Alerts at North Basin"_s);
    EXPECT_EQ(verdict->property("value").toString(), u"On"_s);
    EXPECT_EQ(verdict->property("subtitle").toString().toStdString(),
              "An alarm at North Basin reaches you on this app and text message.");
    QQuickItem *push = qml.visibleItem(u"notify-push-row-switch"_s);
    ASSERT_TRUE(push);
    EXPECT_TRUE(push->property("value").toBool());
    // The 2 is the device count that SetUp puts into receivingPushDeviceCountProvider.
    EXPECT_EQ(push->property("subtitle").toString(), u"Alarms at North Basin go to the 2 devices receiving push."_s);
    QQuickItem *textRow = qml.visibleItem(u"notify-text-row-switch"_s);
    // The delays of m-1 become words here: 0 reads "Straight away" and 5 reads "again after 5
    // minutes". The number of m-2 is left out because it has no delays.
    ASSERT_TRUE(textRow);
    EXPECT_TRUE(textRow->property("value").toBool());
    EXPECT_EQ(textRow->property("subtitle").toString(),
              u"+44 7700 900123 · Straight away, then again after 5 minutes"_s);

    // One block per own method; the silent one offers "Alert me on this".
    EXPECT_EQ(visibleNamed(u"notify-method-row"_s).size(), 2);
    const QList<QQuickItem *> quick = visibleNamed(u"notify-method-quick"_s);
    // An ASSERT and not an EXPECT, because first() on an empty list is not allowed. The same holds
    // for the indexed add rows below.
    ASSERT_EQ(quick.size(), 1);
    EXPECT_EQ(quick.first()->property("label").toString(), u"Alert me on this"_s);
    // The visible label is the same for any silent number, so the spoken one adds the method's own
    // label to tell the buttons apart.
    EXPECT_EQ(quick.first()->property("semanticLabel").toString(), u"Alert me on this for Night desk"_s);

    // The add card: one add row, then the channel that is not switched on.
    const QList<QQuickItem *> addRows = visibleNamed(u"contact-methods-add-row"_s);
    ASSERT_EQ(addRows.size(), 2);
    EXPECT_EQ(addRows[0]->property("title").toString(), u"Add a text message"_s);
    EXPECT_EQ(addRows[1]->property("title").toString(), u"Phone call"_s);
    EXPECT_EQ(addRows[1]->property("value").toString(), u"Not available"_s);
    // The row counts as pressable only when it has a tap action that is set and is also
    // interactive. Lacking one of the three is enough to pass, so the check does not depend on how
    // the row is made inert.
    EXPECT_FALSE(addRows[1]->property("tapAction").isValid() && !addRows[1]->property("tapAction").isNull()
                 && addRows[1]->property("interactive").toBool());
}

// Add a number by pointer, then confirm it with the keyboard from its block.
TEST_F(ContactMethodsViewUi, AddANumberThenEnterItsCodeByKeyboard)
{
    showView();
    // Set after the view is shown, which works because the sheet reads the script at the moment of
    // the press.
    script->addAnswer = NotifyMethodDraft{u"Work"_s, u"+44 7700 900789"_s};
    // value(0) gives a null pointer when the list is empty, which the ASSERT below then reports;
    // indexing would be invalid there.
    QQuickItem *add = visibleNamed(u"contact-methods-add-row"_s).value(0);
    ASSERT_TRUE(add);
    qml.hover(add);
    qml.click(add);
    settle();
    // One press leads through two sheets. The draft from the first is written to the backend, and
    // the id the backend gives the new number, m-new-1, is passed to the second.
    EXPECT_EQ(script->opened, (QStringList{u"add sms"_s, u"verify m-new-1 +44 7700 900789"_s}));
    EXPECT_EQ(client->writes(), QStringList{u"addMethod north-basin sms Work +44 7700 900789"_s});
    ASSERT_EQ(script->verifyStarts, QList<VerifyStart>{VerifyStart::codeSent});

    // The new number's block, with its quick button, after the re-read.
    QQuickItem *enter = nullptr;
    // The silent m-2 has a quick button with the same object name, so the right one has to be
    // picked by its label.
    for (QQuickItem *button : visibleNamed(u"notify-method-quick"_s)) {
        if (button->property("label").toString() == u"Enter the code"_s)
            enter = button;
    }
    ASSERT_TRUE(enter);
    enter->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_EQ(script->opened.last(), u"verify m-new-1 +44 7700 900789"_s);
    EXPECT_EQ(script->verifyStarts.last(), VerifyStart::codeSent);
}

// "Alert me on this" routes the silent number; the row then reads it live.
TEST_F(ContactMethodsViewUi, RouteNowFromTheQuickButton)
{
    showView();
    // With the default setup only the silent m-2 has a quick button, so the first one is the one
    // wanted.
    QQuickItem *quick = visibleNamed(u"notify-method-quick"_s).value(0);
    ASSERT_TRUE(quick);
    qml.click(quick);
    settle();
    // The list [0] holds the single delay 0, meaning straight away, which the snackbar puts as "as
    // soon as an alarm starts".
    EXPECT_EQ(client->writes(), QStringList{u"setRules north-basin m-2 [0] -"_s});
    EXPECT_EQ(text(u"korvo-snackbar-text"_s), u"Night desk will be used as soon as an alarm starts"_s);
    EXPECT_TRUE(visibleNamed(u"notify-method-quick"_s).isEmpty());
}

// Turning push off asks first; "Cancel" sends nothing, "Turn it off" sends
// the write; a refusal shows under the row.
TEST_F(ContactMethodsViewUi, ThePushSwitchAsksBeforeTurningOff)
{
    showView();
    QQuickItem *push = qml.visibleItem(u"notify-push-row-switch"_s);
    ASSERT_TRUE(push);
    qml.click(push);
    settle();
    EXPECT_EQ(text(u"korvo-confirm-message"_s),
              u"Alarms at North Basin will stop reaching the Fernlo app on every device you are signed in on."_s);
    qml.click(u"korvo-confirm-cancel"_s);
    settle();
    EXPECT_TRUE(client->writes().isEmpty());

    // The refusal is keyed by the client's method name and is used up by one call, so the second
    // attempt further down goes through without any clean-up.
    client->refuseNext.insert(u"disablePush"_s, InMemoryNotifyArea::refusal(u"push_locked"_s, u"Push is kept on here."_s));
    push->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    qml.click(u"korvo-confirm-confirm"_s);
    settle();
    // A refused write is logged as well. One entry therefore proves both that the confirmed press
    // reached the backend and that the cancelled one did not.
    EXPECT_EQ(client->writes(), QStringList{u"disablePush north-basin"_s});
    EXPECT_EQ(text(u"notify-push-row-error"_s), u"Push is kept on here."_s);
    EXPECT_TRUE(push->property("value").toBool()) << "the switch shows the backend's value";

    // Again, accepted this time: off, and the message says so.
    qml.click(push);
    qml.click(u"korvo-confirm-confirm"_s);
    settle();
    EXPECT_FALSE(push->property("value").toBool());
    EXPECT_FALSE(qml.visibleItem(u"notify-push-row-error"_s)) << "the new write cleared the old error";
    EXPECT_EQ(text(u"korvo-snackbar-text"_s), u"Alarms at North Basin will not reach the Fernlo app"_s);
}

TEST_F(ContactMethodsViewUi, AFailedReadOffersTryAgain)
{
    // Must be in place before showView, because the view starts its first read as soon as it
    // loads. The refusal's text is two spaces, and the subtitle expected below is the view's own
    // sentence, so a blank explanation is not shown.
    client->refuseNext.insert(u"read"_s, InMemoryNotifyArea::refusal(u"upstream_down"_s, u"  "_s, 502));
    showView();
    ASSERT_TRUE(qml.visibleItem(u"notify-error-list"_s));
    EXPECT_EQ(qml.visibleItem(u"notify-error-row"_s)->property("title").toString(),
              u"Couldn't check how alarms reach you"_s);
    EXPECT_EQ(qml.visibleItem(u"notify-error-row"_s)->property("subtitle").toString(),
              u"Nothing here has changed. Try again in a moment."_s);
    QQuickItem *retry = qml.visibleItem(u"notify-error-retry"_s);
    ASSERT_TRUE(retry);
    retry->forceActiveFocus(Qt::TabFocusReason);
    // The refusal was spent on the first read, so this retry succeeds and the card takes the place
    // of the error list.
    press(Qt::Key_Return);
    settle();
    EXPECT_TRUE(qml.visibleItem(u"contact-methods-site-card"_s));
}

TEST_F(ContactMethodsViewUi, Pictures)
{
    // Works on a copy and puts it back before the view is shown, so the first read already returns
    // the full setup. Together the four methods cover the live, silent, stopped and unverified
    // states in one picture.
    NotifySelf site = client->sites.value(northSite.slug);
    site.methods.append(smsMethod(u"m-3"_s, u"Old phone"_s, u"+44 7700 900999"_s, NotifyMethodState::stopped));
    NotifyMethod email;
    email.id = u"m-4"_s;
    email.channel = u"email"_s;
    email.label = u"Work email"_s;
    email.display = u"dana.reyes@northbasin.example"_s;
    email.state = NotifyMethodState::unverified;
    site.methods.append(email);
    // Four methods against a limit of 8 keep the setup below the limit.
    site.limits.methodsPerUser = 8;
    client->sites[northSite.slug] = site;
    // The second pass shows the view afresh in the wide window while the container and the
    // client's data stay the same.
    for (const QSize size : {QSize(500, 1500), QSize(1300, 1500)}) {
        showView(size);
        ASSERT_TRUE(qml.visibleItem(u"contact-methods-site-card"_s));
        pictures(u"contact-methods"_s);
    }
}

// Each face of the view, as a picture: the first read, a failed read, a
// setup the backend does not know, the setup, and no alerting site.
TEST_F(ContactMethodsViewUi, TheFacesOfTheView)
{
    // An unsettled promise holds the read open, so the loading face stays up for as long as the
    // test needs. Without it, the settling in showView would run the read to its end.
    auto read = std::make_shared<Promise<void>>();
    client->gates.insert(u"read"_s, read);
    showView(QSize(500, 900));
    ASSERT_TRUE(qml.visibleItem(u"contact-methods-loading"_s));
    EXPECT_FALSE(qml.visibleItem(u"contact-methods-ready"_s));
    facePicture(u"loading"_s);

    // Inserted while the read is still waiting at the gate, so it is this first read that fails
    // once the gate opens. Opening the gate before this line would let the read succeed.
    client->refuseNext.insert(u"read"_s, InMemoryNotifyArea::refusal(u"upstream_down"_s, u"  "_s, 502));
    read->setValue();
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"notify-error-list"_s) != nullptr; }, u"error list"_s));
    EXPECT_FALSE(qml.visibleItem(u"contact-methods-loading"_s));
    facePicture(u"failed"_s);

    // This read succeeds, but its answer is marked unknown. The view shows the same error list as
    // for a failed read, including the button to try again.
    client->sites[northSite.slug].unknown = true;
    qml.click(u"notify-error-retry"_s);
    settle();
    ASSERT_TRUE(qml.visibleItem(u"notify-error-list"_s));
    facePicture(u"unknown"_s);

    // Clearing the mark lets the next retry reach the normal face, which shows that an unknown
    // setup is not a dead end.
    client->sites[northSite.slug].unknown = false;
    qml.click(u"notify-error-retry"_s);
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"contact-methods-ready"_s) != nullptr; }, u"ready"_s));
    EXPECT_FALSE(qml.visibleItem(u"notify-error-list"_s));
    facePicture(u"ready"_s);
}

class ContactMethodsWithoutSite : public ContactMethodsViewUi {
protected:
    // Belongs in the constructor: gtest constructs the fixture before it calls SetUp, and SetUp
    // reads this member. The optional holds an empty list, which differs from holding no list at
    // all.
    ContactMethodsWithoutSite() { alerting = QList<Site>{}; }
};

TEST_F(ContactMethodsWithoutSite, ShowsTheNoticeCard)
{
    // The active site is still North Basin here; only the list of alerting sites is empty. That
    // alone is enough for the notice to replace both the loading and the ready face.
    showView(QSize(500, 900));
    ASSERT_TRUE(qml.visibleItem(u"notify-notice-card"_s));
    EXPECT_FALSE(qml.visibleItem(u"contact-methods-loading"_s));
    EXPECT_FALSE(qml.visibleItem(u"contact-methods-ready"_s));
    facePicture(u"no-site"_s);
}

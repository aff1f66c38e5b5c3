// Toast payloads and NotificationModule's log lines and failures.
#include "hostfakes.h"
#include "hosttesting.h"
#include "notificationmodule.h"
#include "platform/linuxnotifications.h"

#include <gtest/gtest.h>

using namespace korvo::host;
using namespace korvo::host::testing;
using namespace Qt::StringLiterals;

TEST(ToastXml, EscapesOnlyTheFiveCharacters)
{
    EXPECT_EQ(EscapeXml(u"A&B \"q\" <x> it's"_s), u"A&amp;B &quot;q&quot; &lt;x&gt; it&apos;s"_s);
    // Percent signs, tabs and accented letters pass unchanged; a launch argument that is already
    // percent-encoded must not be altered by the escaping.
    EXPECT_EQ(EscapeXml(u"c=acme;a=42%20\t\u00e9"_s), u"c=acme;a=42%20\t\u00e9"_s);
    EXPECT_EQ(EscapeXml(QString()), QString());
}

TEST(ToastXml, LaunchAttributeOnlyWhenGiven)
{
    // Quotes inside the launch text are escaped because it sits in a quoted attribute, where a
    // bare one would end the value early.
    EXPECT_EQ(BuildToastXml(u"T<1>"_s, u"B&"_s, u"c=a;x=\"y\""_s),
              u"<toast launch=\"c=a;x=&quot;y&quot;\"><visual><binding template=\"ToastGeneric\">"
              "<text>T&lt;1&gt;</text><text>B&amp;</text></binding></visual></toast>"_s);
    // Without a launch argument the attribute is left out entirely, not written as an empty one.
    EXPECT_EQ(BuildToastXml(u"T"_s, u"B"_s, QString()),
              u"<toast><visual><binding template=\"ToastGeneric\"><text>T</text><text>B</text></binding></visual>"
              "</toast>"_s);
}

// The event channel is shared by the whole process, so it is emptied before and after each test.
// The reset also creates the UI dispatcher, without which log lines would reach only stderr and
// the log checks would find nothing.
class NotificationModuleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEventChannel(); }
    void TearDown() override { ResetEventChannel(); }
};

TEST_F(NotificationModuleTest, ShowLogsTheTagOrTheFailure)
{
    FakeNotificationPlatform platform;
    NotificationModule module(platform);
    // Show returns the failure, if there was one, so a false result means the toast was shown.
    EXPECT_FALSE(module.Show(u"t"_s, u"b"_s, QString(), QString()));
    EXPECT_FALSE(module.Show(u"t"_s, u"b"_s, u"acme:7"_s, QString()));
    platform.fails = static_cast<HResult>(0x80070057u);
    const auto failure = module.Show(u"t"_s, u"b"_s, QString(), QString());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->hr, static_cast<HResult>(0x80070057u));
    EXPECT_EQ(failure->message, "platform says no");
    // One line per call, in call order. An untagged toast still logs "tag=" with nothing after it.
    EXPECT_EQ(TakeLogMessages(), (std::vector<std::string>{"toast shown tag=", "toast shown tag=acme:7",
                                                           "Show() FAILED 0x80070057: platform says no"}));
}

TEST_F(NotificationModuleTest, LinuxRegistrationFailsAndUnregisterStaysQuiet)
{
    FreedesktopNotificationPlatform platform(NoBus());
    NotificationModule module(platform);
    module.Register();
    EXPECT_FALSE(module.registered());
    // Nothing was registered, so this adds no log line. The removal after it is still attempted
    // and logs its own failure, which makes two lines in all.
    module.Unregister();
    module.RemoveByTag(u"acme:1"_s);
    EXPECT_EQ(TakeLogMessages(), (std::vector<std::string>{
                                     "AppNotificationManager.Register() FAILED 0x80004005: no D-Bus session bus",
                                     "RemoveByTagAsync failed 0x80004005: no D-Bus session bus",
                                 }));
}

TEST_F(NotificationModuleTest, ClicksBecomeActivations)
{
    FakeNotificationPlatform platform;
    NotificationModule module(platform);
    module.Register();
    // Register must have handed the platform a handler; the test stops here if not, since the next
    // step calls it.
    ASSERT_TRUE(platform.invoked);
    platform.invoked(u"c=acme;a=9"_s);
    // The handler does not queue the activation itself but posts a task, so the task has to run
    // before the activation can be taken.
    RunUiTasks();
    EXPECT_EQ(TakeOldestActivation(), "c=acme;a=9");
    EXPECT_EQ(TakeLogMessages(),
              (std::vector<std::string>{"AppNotificationManager.Register() OK", "activation: c=acme;a=9"}));
}

TEST(ToastXml, ControlCharactersBecomeReplacementCharacters)
{
    // Each bad code unit becomes one U+FFFD, so the text keeps its length in UTF-16 units. Tab,
    // line feed and carriage return stay, and so does a complete surrogate pair such as U+1F6B0,
    // while either half alone is replaced.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"a\u0001b\u001Fc"_s, u"a\uFFFDb\uFFFDc"_s},
        {u"line\nnext\ttab\rcr"_s, u"line\nnext\ttab\rcr"_s}, // allowed in XML, kept
        {u"del\u007F c1\u0085 \u009F"_s, u"del\uFFFD c1\uFFFD \uFFFD"_s},
        {u"nonchars \uFFFE\uFFFF"_s, u"nonchars \uFFFD\uFFFD"_s},
        {u"lone "_s + QChar(0xD800) + u"x"_s + QChar(0xDC00), u"lone \uFFFDx\uFFFD"_s},
        {u"pair \U0001F6B0 \u00e9"_s, u"pair \U0001F6B0 \u00e9"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToastText(c.in), c.out) << c.in.toStdString();
}

TEST_F(NotificationModuleTest, ShownTextsAreCleanedButTheLaunchArgumentIsNot)
{
    FakeNotificationPlatform platform;
    NotificationModule module(platform);
    // The title contains a real U+0000. The literal carries its length, so "-101" after it is kept
    // and must still be shown. The launch argument holds the three characters %01, not a control
    // character, and must arrive as written.
    EXPECT_FALSE(module.Show(u"P\u0000-101"_s, u"trip\u0008"_s, QString(), u"a=%01"_s));
    ASSERT_EQ(platform.shown.size(), 1u);
    // The expected XML is built from texts that are already cleaned, so it matches only if Show
    // cleans the title and body and leaves the launch argument alone.
    EXPECT_EQ(platform.shown[0].xml, BuildToastXml(u"P\uFFFD-101"_s, u"trip\uFFFD"_s, u"a=%01"_s));
}

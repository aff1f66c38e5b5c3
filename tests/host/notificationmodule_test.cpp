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
    EXPECT_EQ(EscapeXml(u"c=acme;a=42%20\t\u00e9"_s), u"c=acme;a=42%20\t\u00e9"_s);
    EXPECT_EQ(EscapeXml(QString()), QString());
}

TEST(ToastXml, LaunchAttributeOnlyWhenGiven)
{
    EXPECT_EQ(BuildToastXml(u"T<1>"_s, u"B&"_s, u"c=a;x=\"y\""_s),
              u"<toast launch=\"c=a;x=&quot;y&quot;\"><visual><binding template=\"ToastGeneric\">"
              "<text>T&lt;1&gt;</text><text>B&amp;</text></binding></visual></toast>"_s);
    EXPECT_EQ(BuildToastXml(u"T"_s, u"B"_s, QString()),
              u"<toast><visual><binding template=\"ToastGeneric\"><text>T</text><text>B</text></binding></visual>"
              "</toast>"_s);
}

class NotificationModuleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEventChannel(); }
    void TearDown() override { ResetEventChannel(); }
};

TEST_F(NotificationModuleTest, ShowLogsTheTagOrTheFailure)
{
    FakeNotificationPlatform platform;
    NotificationModule module(platform);
    EXPECT_FALSE(module.Show(u"t"_s, u"b"_s, QString(), QString()));
    EXPECT_FALSE(module.Show(u"t"_s, u"b"_s, u"acme:7"_s, QString()));
    platform.fails = static_cast<HResult>(0x80070057u);
    const auto failure = module.Show(u"t"_s, u"b"_s, QString(), QString());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->hr, static_cast<HResult>(0x80070057u));
    EXPECT_EQ(failure->message, "platform says no");
    EXPECT_EQ(TakeLogMessages(), (std::vector<std::string>{"toast shown tag=", "toast shown tag=acme:7",
                                                           "Show() FAILED 0x80070057: platform says no"}));
}

TEST_F(NotificationModuleTest, LinuxRegistrationFailsAndUnregisterStaysQuiet)
{
    FreedesktopNotificationPlatform platform(NoBus());
    NotificationModule module(platform);
    module.Register();
    EXPECT_FALSE(module.registered());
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
    ASSERT_TRUE(platform.invoked);
    platform.invoked(u"c=acme;a=9"_s);
    RunUiTasks();
    EXPECT_EQ(TakeOldestActivation(), "c=acme;a=9");
    EXPECT_EQ(TakeLogMessages(),
              (std::vector<std::string>{"AppNotificationManager.Register() OK", "activation: c=acme;a=9"}));
}

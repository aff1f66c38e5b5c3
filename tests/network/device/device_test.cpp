/*
 * Checks the steps that turn facts about the machine into a short label and a system text, along
 * with version comparison and the equality of display values. Raw text is cleaned and shortened,
 * Windows and Linux facts are each formatted in their own way, and describeThisDevice() joins the
 * steps under a time limit. A loader that fails or comes too late gives an empty descriptor
 * instead of an error. The fixture runs that limit on a virtual clock, so time passes only when a
 * test advances it.
 */
#include "core/device/devicedescriptor.h"
#include "core/device/displayvalue.h"
#include "core/device/versioncompare.h"

#include <testing/clock/virtualclock.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using korvo::DeviceDescriptor;
using korvo::DeviceInfo;
using korvo::Future;
using korvo::LinuxDeviceInfo;
using korvo::Promise;
using korvo::WindowsDeviceInfo;

namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

TEST(DeviceDescriptorTest, NormalizeDescriptor)
{
    struct Case {
        QString input;
        std::optional<QString> expected;
    };
    const QString hundred = QString(100, u'a');
    // The rocket takes two UTF-16 units, so this text is 65 units long and the limit of 64 falls
    // between its halves.
    const QString rocketAt63 = QString(63, u'b') + u"\U0001F680"_s;
    // Tabs, line breaks and no-break spaces become plain spaces, while other control characters
    // vanish without leaving a gap, as in "BellRing". Runs of spaces shrink to one and the ends
    // are trimmed. If nothing remains the result is no value, not an empty string.
    const std::vector<Case> cases = {
        {u"PLANT-PC01"_s, u"PLANT-PC01"_s},
        {u"Control\tRoom\n2"_s, u"Control Room 2"_s},
        {u"Bell\u0007Ring"_s, u"BellRing"_s},
        {u"  padded   words  "_s, u"padded words"_s},
        {u"del\u007fete"_s, u"delete"_s},
        {u"nbsp\u00a0space"_s, u"nbsp space"_s},
        {u"\u00c5sa \U0001F680"_s, u"\u00c5sa \U0001F680"_s},
        {hundred, QString(64, u'a')},
        {rocketAt63, QString(63, u'b')}, // a pair cut at 64 units is dropped whole
        {u"     "_s, std::nullopt},
        {u"\u0001\u0002"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(korvo::normalizeDescriptor(c.input), c.expected) << str(c.input);
}

TEST(DeviceDescriptorTest, LabelsAndOsTexts)
{
    // The host name is cut at its first dot, and a blank one gives way to the product name.
    EXPECT_EQ(korvo::windowsLabel(u"PLANT-PC01.corp.local"_s, u"Windows 11 Pro"_s), u"PLANT-PC01"_s);
    EXPECT_EQ(korvo::windowsLabel(u"   "_s, u"Windows 11 Pro"_s), u"Windows 11 Pro"_s);
    EXPECT_EQ(korvo::windowsLabel(u"desk"_s, u"Windows 10"_s), u"desk"_s);
    EXPECT_EQ(korvo::windowsOs(u"23H2"_s, 22631), u"Windows 23H2 (build 22631)"_s);
    EXPECT_EQ(korvo::linuxOs(u"Debian GNU/Linux"_s, u"12"_s, u"6.1.0-18-amd64"_s),
              u"Debian GNU/Linux 12 (build 6.1.0-18-amd64)"_s);
    // Without a name the text says Linux, and a missing version leaves no double space behind.
    EXPECT_EQ(korvo::linuxOs(QString(), QString(), u"6.8.0"_s), u"Linux (build 6.8.0)"_s);
}

TEST(DeviceDescriptorTest, ParsesOsRelease)
{
    // The adjacent literals form one text that covers a comment, double quotes, single quotes, a
    // bare value, escapes and a line without an equals sign.
    const auto fields = korvo::parseOsRelease("# comment\n"
                                              "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                              "NAME='Debian GNU/Linux'\n"
                                              "VERSION_ID=12\n"
                                              "QUOTED=\"a \\\"b\\\" \\$c\"\n"
                                              "broken line\n");
    EXPECT_EQ(fields.value(u"PRETTY_NAME"_s), u"Debian GNU/Linux 12 (bookworm)"_s);
    EXPECT_EQ(fields.value(u"NAME"_s), u"Debian GNU/Linux"_s);
    EXPECT_EQ(fields.value(u"VERSION_ID"_s), u"12"_s);
    // Inside double quotes the backslash before a quote or a dollar sign is removed, so a \"b\"
    // \$c is read as a "b" $c.
    EXPECT_EQ(fields.value(u"QUOTED"_s), u"a \"b\" $c"_s);
    // Four entries mean that the comment and the broken line were skipped without ending the
    // parse.
    EXPECT_EQ(fields.size(), 4);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(u"os-release"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("NAME=\"Fernlo OS\"\nVERSION_ID=\"3.1\"\n");
    // Closing flushes the buffered text to disk before the reader opens the file by name.
    file.close();
    const LinuxDeviceInfo info = korvo::readLinuxDeviceInfo(file.fileName());
    EXPECT_EQ(info.name, u"Fernlo OS"_s);
    EXPECT_EQ(info.versionId, u"3.1"_s);
    // A missing PRETTY_NAME becomes plain Linux and is not filled in from NAME.
    EXPECT_EQ(info.prettyName, u"Linux"_s);
    // The file holds no kernel release, so it must come from the running system and can only be
    // checked for being present.
    EXPECT_FALSE(info.kernelRelease.isEmpty());
}

class DescribeThisDeviceTest : public ::testing::Test {
protected:
    // Advances the clock by the whole limit, so even a loader that never answers would be settled
    // here. Failures have to arrive as a value too, which is why hasValue() is expected for each
    // loader.
    DeviceDescriptor describe(korvo::DeviceInfoLoader loader)
    {
        auto future = korvo::describeThisDevice(std::move(loader), 3000, m_clock);
        m_clock.advance(3000);
        EXPECT_TRUE(future.hasValue());
        // Calling value() needs a settled future; the "unsettled" label makes the caller's
        // comparison fail with a readable text instead.
        return future.isSettled() ? future.value() : DeviceDescriptor{u"unsettled"_s, {}};
    }
    korvo::testing::VirtualClock m_clock;
};

TEST_F(DescribeThisDeviceTest, DescribesWindowsAndLinux)
{
    const WindowsDeviceInfo windows{u"PLANT-PC01.corp.local"_s, u"Windows 11 Pro"_s, u"23H2"_s, 22631};
    EXPECT_EQ(describe([=] { return Future<DeviceInfo>::ready(windows); }),
              (DeviceDescriptor{u"PLANT-PC01"_s, u"Windows 23H2 (build 22631)"_s}));

    // The host name is only a tab, which cleans to nothing, so the label falls back to the pretty
    // name. The system text is built from the name, version and kernel fields.
    const LinuxDeviceInfo linuxInfo{u"\t"_s, u"Debian GNU/Linux 12 (bookworm)"_s, u"Debian GNU/Linux"_s, u"12"_s,
                                    u"6.1.0-18-amd64"_s};
    EXPECT_EQ(describe([=] { return Future<DeviceInfo>::ready(linuxInfo); }),
              (DeviceDescriptor{u"Debian GNU/Linux 12 (bookworm)"_s, u"Debian GNU/Linux 12 (build 6.1.0-18-amd64)"_s}));

    // A platform that is neither Windows nor Linux gives a descriptor with both fields empty.
    EXPECT_EQ(describe([] { return Future<DeviceInfo>::ready(std::monostate{}); }), DeviceDescriptor{});
}

TEST_F(DescribeThisDeviceTest, FailuresAndTimeOutGiveTheEmptyDescriptor)
{
    // This loader throws before it returns any future, the next one returns a failed future; both
    // must end the same way.
    EXPECT_EQ(describe([]() -> Future<DeviceInfo> { throw std::runtime_error("no service"); }), DeviceDescriptor{});
    EXPECT_EQ(describe([] { return Future<DeviceInfo>::failed(std::make_exception_ptr(std::runtime_error("x"))); }),
              DeviceDescriptor{});

    Promise<DeviceInfo> slow;
    auto future = korvo::describeThisDevice([&] { return slow.future(); }, 3000, m_clock);
    // One unit short of the 3000 limit nothing may be settled; the next advance by 1 reaches it.
    m_clock.advance(2999);
    EXPECT_FALSE(future.isSettled());
    m_clock.advance(1);
    ASSERT_TRUE(future.hasValue());
    EXPECT_EQ(future.value(), DeviceDescriptor{});
    // The loader's answer after the time-out must not replace the result already given.
    slow.setValue(WindowsDeviceInfo{u"late"_s, {}, u"1"_s, 1});
    EXPECT_EQ(future.value(), DeviceDescriptor{});
}

TEST(DeviceDescriptorTest, ThisLinuxMachineIsDescribed)
{
    // Uses the real loader and clock, and the result is expected to be ready on return. Only the
    // shape of the text is checked, since the values depend on the machine.
    const auto future = korvo::describeThisDevice();
    ASSERT_TRUE(future.hasValue());
    const DeviceDescriptor descriptor = future.value();
    ASSERT_TRUE(descriptor.osVersion.has_value());
    EXPECT_TRUE(descriptor.osVersion->contains(u" (build "_s)) << str(*descriptor.osVersion);
    EXPECT_TRUE(descriptor.label.has_value());
}

TEST(VersionCompareTest, IsOlderVersion)
{
    struct Case {
        const char *a;
        const char *b;
        bool older;
    };
    // Parts are compared as numbers, so 1.2 is older than 1.10. Missing, empty and non-numeric
    // parts count as 0: 1.2 equals 1.2.0, 1.2.x is older than 1.2.1, and 1..2 reads as 1.0.2,
    // older than 1.0.3.
    const std::vector<Case> cases = {
        {"1.2", "1.10", true},  {"1.10", "1.2", false}, {"1.2", "1.2.0", false}, {"1.2.0", "1.2", false},
        {"1.2.x", "1.2.1", true}, {"2.0", "1.9.9", false}, {"1.9.9", "2.0", true}, {"1.2.3", "1.2.3", false},
        {"", "0.0.1", true},    {"abc", "0", false},     {"1..2", "1.0.3", true}, {"0.9", "0.10.0", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(korvo::isOlderVersion(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.older)
            << c.a << " vs " << c.b;
}

TEST(DisplayValueTest, EqualityAndHash)
{
    using korvo::DisplayValue;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DisplayValue base{u"12.5"_s, 12.5, u"$"_s, u" kW"_s, u"green"_s, 0.25, {}};

    DisplayValue same = base;
    EXPECT_EQ(base, same);
    EXPECT_EQ(qHash(base), qHash(same));

    const DisplayValue nanA{u"NaN"_s, nan, {}, {}, {}, nan, {}};
    // These NaNs differ in sign and payload bits, and NaN never equals itself under ==. Equality
    // therefore has to treat NaN specially, and the hash cannot use the raw bits.
    const DisplayValue nanB{u"NaN"_s, -nan, {}, {}, {}, std::nan("7"), {}};
    EXPECT_EQ(nanA, nanB);
    EXPECT_EQ(qHash(nanA), qHash(nanB));

    const DisplayValue zero{u"0"_s, 0.0, {}, {}, {}, {}, {}};
    // The two zeros compare equal but have different bits, so the hash has to bring them together.
    const DisplayValue negativeZero{u"0"_s, -0.0, {}, {}, {}, {}, {}};
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));

    // Each row differs from base in exactly one field, including a number that is absent or NaN
    // instead of 0.25.
    const std::vector<DisplayValue> different = {
        {u"12.6"_s, 12.5, u"$"_s, u" kW"_s, u"green"_s, 0.25, {}},
        {u"12.5"_s, 12.6, u"$"_s, u" kW"_s, u"green"_s, 0.25, {}},
        {u"12.5"_s, 12.5, {}, u" kW"_s, u"green"_s, 0.25, {}},
        {u"12.5"_s, 12.5, u"$"_s, u""_s, u"green"_s, 0.25, {}},
        {u"12.5"_s, 12.5, u"$"_s, u" kW"_s, {}, 0.25, {}},
        {u"12.5"_s, 12.5, u"$"_s, u" kW"_s, u"green"_s, {}, {}},
        {u"12.5"_s, 12.5, u"$"_s, u" kW"_s, u"green"_s, nan, {}},
        {u"12.5"_s, nan, u"$"_s, u" kW"_s, u"green"_s, 0.25, {}},
        {u"12.5"_s, 12.5, u"$"_s, u" kW"_s, u"green"_s, 0.25, u"Pump"_s},
    };
    for (const auto &other : different) {
        EXPECT_FALSE(base == other) << str(other.text);
        // Hashes of unequal values may collide in general; this checks that each field takes part
        // in the hash for these rows.
        EXPECT_NE(qHash(base), qHash(other)) << str(other.text);
    }
    // Standard and Qt hash containers must agree on the hash of a value.
    EXPECT_EQ(std::hash<DisplayValue>{}(base), qHash(base));
}

} // namespace

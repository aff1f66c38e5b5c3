// The device rows: the merge of the backend's list with what this device
// knows of itself, each other device's push state in words, the subtitles,
// the section's summary and what the "Your devices" card shows below its rows.
#include "features/site_ops/state/devicerows.h"
#include "features/site_ops/state/devicessection.h"

#include "core/network/appexception.h"
#include "design_system/formats/korvoformats.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The single clock of these tests. It is passed in as "now", so ages, mutes and sort order come
// out the same whatever time the machine shows.
const QDateTime noon = QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::UTC);

// Builds an entry that reads as "On": token present, notifications allowed, no mute set. Push
// cases start from it and spoil one thing at a time, so a changed default here would shift the
// expected reading of several rows. Without a label the row falls back to the platform's words,
// here "Android device".
DeviceSummary device(const QString &id, const QDateTime &updated, std::optional<QString> label = std::nullopt)
{
    DeviceSummary d;
    d.deviceId = id;
    d.platform = DevicePlatform::android;
    d.label = std::move(label);
    d.updatedAt = updated;
    d.hasPushToken = true;
    d.notificationsEnabled = true;
    return d;
}

// The local side of the merge. An entry with the id "mine" is taken for this device; the
// descriptor, version and channel fill the row only where no such entry supplies them. No push
// summary is set, so a test that needs this device's own push words must add one.
DeviceRowInputs inputs(QList<DeviceSummary> devices)
{
    DeviceRowInputs in;
    in.descriptor = DeviceDescriptor{u"WORKSTATION"_s, u"Windows 11 (build 22631)"_s};
    in.appVersion = u"3.2.0"_s;
    in.appChannel = u"stable"_s;
    in.now = noon;
    in.devices = std::move(devices);
    in.thisDeviceId = u"mine"_s;
    return in;
}

// Folds the order of the rows and their thisDevice flag into one comparable list. The star tells
// this device's row, "mine*", from an ordinary row that happens to carry the same id, "mine".
QStringList ids(const QList<DeviceRow> &rows)
{
    QStringList out;
    for (const DeviceRow &row : rows)
        out << row.deviceId + (row.thisDevice ? u"*"_s : QString());
    return out;
}

} // namespace

TEST(DeviceRowsTest, MergeTable)
{
    // Named after the clock times they stand for: two hours and one hour before noon.
    const QDateTime ten = noon.addSecs(-7200), eleven = noon.addSecs(-3600);
    struct Case {
        const char *name;
        QList<DeviceSummary> devices;
        QStringList expected;
    };
    // In the second case the input order is a 10:00, mine 10:00, b 12:00, c 11:00. This device is
    // lifted out to the front, and the rest sort by time, newest first, to b, c, a. In the third
    // case only ids and flags are compared, so it does not settle which of the two "mine" entries
    // became this device's row.
    const Case cases[] = {
        {"no list: this device alone", {}, {u"mine*"_s}},
        {"newest first, this device first whatever its place",
         {device(u"a"_s, ten), device(u"mine"_s, ten), device(u"b"_s, noon), device(u"c"_s, eleven)},
         {u"mine*"_s, u"b"_s, u"c"_s, u"a"_s}},
        {"a second entry with this id is an ordinary row",
         {device(u"mine"_s, ten), device(u"mine"_s, noon)},
         {u"mine*"_s, u"mine"_s}},
        {"a list without this device", {device(u"a"_s, ten)}, {u"mine*"_s, u"a"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(mergeDeviceRows(inputs(c.devices))), c.expected) << c.name;
}

TEST(DeviceRowsTest, ThisDeviceRowComesFromItsEntryElseFromLocalFacts)
{
    const DeviceRow alone = mergeDeviceRows(inputs({})).constFirst();
    EXPECT_EQ(alone.platform, DevicePlatform::windows);
    EXPECT_EQ(alone.label, u"WORKSTATION"_s);
    // The time is optional, and stays empty instead of taking "now", as only the backend's entry
    // can say when a device was last seen.
    EXPECT_FALSE(alone.updatedAt) << "no entry: no last-seen time";
    EXPECT_EQ(alone.subtitle, u"Fernlo 3.2.0 · Windows 11 (build 22631)"_s);
    EXPECT_EQ(alone.semanticLabel, u"WORKSTATION, this device. Fernlo 3.2.0 · Windows 11 (build 22631)"_s);
    EXPECT_FALSE(alone.alertsDetail);

    // With neither descriptor nor version, both the label and the tail of the subtitle fall back
    // to the platform's words, and the missing version leaves no gap after the name. The channel
    // is still "stable", which is not spelled out.
    DeviceRowInputs bare = inputs({});
    bare.descriptor = {};
    bare.appVersion.reset();
    EXPECT_EQ(mergeDeviceRows(bare).constFirst().label, u"Windows PC"_s);
    EXPECT_EQ(mergeDeviceRows(bare).constFirst().subtitle, u"Fernlo · Windows PC"_s);

    // The entry contradicts the local facts on purpose: web against windows, beta against stable,
    // 4.0.0-rc.1 against 3.2.0. Each value found in the merged row can then only have come from
    // the entry.
    DeviceSummary mine = device(u"mine"_s, noon.addSecs(-60), u"Control room"_s);
    mine.channel = u"beta"_s;
    mine.appVersion = u"4.0.0-rc.1 (77)"_s;
    mine.platform = DevicePlatform::web;
    DeviceRowInputs in = inputs({mine});
    // The entry itself has a token and allowed notifications, so the reading used for other
    // devices would say "On". The row must show this summary instead, its attention flag included.
    in.pushSummary = SettingsSummary{u"Not receiving"_s, true};
    const DeviceRow merged = mergeDeviceRows(in).constFirst();
    EXPECT_EQ(merged.label, u"Control room"_s);
    EXPECT_EQ(merged.platform, DevicePlatform::web);
    EXPECT_EQ(merged.updatedAt, noon.addSecs(-60));
    // Only the start is compared; what follows the separator is left open here.
    EXPECT_TRUE(merged.subtitle.startsWith(u"Fernlo Beta 4.0.0-rc.1 (77) · "_s)) << merged.subtitle.toStdString();
    EXPECT_EQ(merged.pushValue, u"Not receiving"_s) << "this device's word is the notifications section's own";
    EXPECT_TRUE(merged.attention);
}

TEST(DeviceRowsTest, PushReadingTable)
{
    struct Case {
        const char *name;
        // Changes a device that would otherwise read as "On"; the case's name says which rule the
        // change brings out.
        std::function<void(DeviceSummary &)> shape;
        DevicePushReading expected;
    };
    const QDateTime later = noon.addSecs(3600);
    // Built with the label function itself, since this case is about which reading wins. The
    // label's own format is checked against a literal in OtherRowsAndTheirWords.
    const QString mutedValue = u"Muted until "_s + muteUntilLabel(later);
    // The first member of a reading is true in the three cases where delivery fails or is
    // unconfirmed: no token, notifications off, not reported. Alerts switched off and a running
    // mute leave it false. A mute ends at its very moment, so one set to noon is already over at
    // noon. An unset notifications flag is a reading of its own, distinct from false.
    const Case cases[] = {
        {"alerts off wins over a mute",
         [&](DeviceSummary &d) {
             d.alertsEnabled = false;
             d.mutedUntil = later;
         },
         {false, u"Alerts are switched off on this device."_s, u"Off"_s}},
        {"muted", [&](DeviceSummary &d) { d.mutedUntil = later; },
         {false, u"Alerts resume automatically."_s, mutedValue}},
        {"muted until exactly now is not muted", [&](DeviceSummary &d) { d.mutedUntil = noon; },
         {false, u"Critical alarms and warnings are sent here."_s, u"On"_s}},
        {"no push token", [](DeviceSummary &d) { d.hasPushToken = false; },
         {true, u"The server has no working push address for it."_s, u"Not receiving"_s}},
        {"notifications off", [](DeviceSummary &d) { d.notificationsEnabled = false; },
         {true, u"Notifications are turned off on that device."_s, u"Not receiving"_s}},
        {"not reported", [](DeviceSummary &d) { d.notificationsEnabled.reset(); },
         {true, u"That device has not reported whether notifications are allowed. Update Fernlo on it."_s,
          u"Not confirmed"_s}},
        {"on, the receiving flag not consulted", [](DeviceSummary &d) { d.receivingPush = false; },
         {false, u"Critical alarms and warnings are sent here."_s, u"On"_s}},
    };
    for (const Case &c : cases) {
        // A fresh device for each case, so that one case's change does not carry over into the
        // next.
        DeviceSummary d = device(u"x"_s, noon);
        c.shape(d);
        EXPECT_EQ(devicePushReading(d, noon), c.expected) << c.name;
    }
}

TEST(DeviceRowsTest, OtherRowsAndTheirWords)
{
    DeviceSummary phone = device(u"p"_s, noon.addSecs(-300));
    phone.appVersion = u"3.1"_s;
    // Index 1, because this device's row takes index 0 even though the list holds only the phone.
    const DeviceRow row = mergeDeviceRows(inputs({phone})).at(1);
    EXPECT_EQ(row.label, u"Android device"_s);
    // 300 seconds before noon gives "5m ago".
    EXPECT_EQ(row.subtitle, u"Fernlo 3.1 · Last seen 5m ago"_s);
    // Lacks the ", this device" that this device's row has after its label, which is how the two
    // are told apart when read aloud.
    EXPECT_EQ(row.semanticLabel, u"Android device. Fernlo 3.1 · Last seen 5m ago"_s);
    EXPECT_EQ(row.alertsDetail, u"Critical alarms and warnings are sent here."_s);

    EXPECT_EQ(lastSeenLabel(noon.addSecs(90), noon), u"0s ago"_s) << "a time in the future reads as zero";
    // Keeps the first eight characters in lower case. The next line shows both that a shorter id
    // is kept whole and that letters are lowered.
    EXPECT_EQ(deviceIdShort(u"0123456789ABCDEF0123456789ABCDEF"_s), u"01234567"_s);
    EXPECT_EQ(deviceIdShort(u"AbCd"_s), u"abcd"_s);
    EXPECT_EQ(platformLabel(DevicePlatform::ios), u"iPhone or iPad"_s);
    EXPECT_EQ(platformLabel(DevicePlatform::macos), u"Mac"_s);
    EXPECT_EQ(platformLabel(DevicePlatform::unknown), u"Device"_s);

    // Given without a time zone, so it is local time, and the label reads 5:30 PM wherever the
    // test runs.
    const QDateTime evening(QDate(2026, 10, 9), QTime(17, 30));
    EXPECT_EQ(muteUntilLabel(evening), u"Oct 9, 5:30 PM"_s);
}

TEST(DeviceRowsTest, SheetExplanationTable)
{
    // This device's row has no detail of its own here, so the explanation must be worked out from
    // the words in pushValue.
    DeviceRow own;
    own.thisDevice = true;
    struct Case {
        std::optional<QString> value;
        std::optional<QString> expected;
    };
    // A mute is recognised although a time follows it, while "Off" counts only as the whole value:
    // "Off at North basin" gets no explanation. Rewording these values where they are made would
    // lose the explanation without any error.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {u"Muted until Oct 9, 5:30 PM"_s, u"Alerts resume automatically."_s},
        {u"On"_s, u"Critical alarms and warnings are sent here."_s},
        {u"Off"_s, u"Alerts are switched off on this device."_s},
        {u"Not receiving"_s, u"Open Notifications to fix this."_s},
        {u"Unknown"_s, std::nullopt},
        {u"Off at North basin"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        own.pushValue = c.value;
        EXPECT_EQ(deviceAlertsExplanation(own), c.expected) << c.value.value_or(u"none"_s).toStdString();
    }
    DeviceRow other;
    // The same words lead to another text than for this device, where the advice is to open
    // Notifications.
    other.pushValue = u"Not receiving"_s;
    EXPECT_EQ(deviceAlertsExplanation(other), u"The server has no working push address for it."_s);
    other.alertsDetail = u"Notifications are turned off on that device."_s;
    EXPECT_EQ(deviceAlertsExplanation(other), other.alertsDetail) << "another device's own detail comes first";

    // With no channel or version only the name is left. A beta channel goes between name and
    // version, as in "Fernlo Beta 4.0".
    DeviceRow app;
    EXPECT_EQ(deviceAppText(app), u"Fernlo"_s);
    app.channel = u"beta"_s;
    app.appVersion = u"4.0"_s;
    EXPECT_EQ(deviceAppText(app), u"Fernlo Beta 4.0"_s);
}

TEST(DevicesSummaryTest, Table)
{
    using List = AsyncValue<QList<DeviceSummary>>;
    const auto id = AsyncValue<QString>::data(u"mine"_s);
    // Three entries, two of them with this device's id. With the id known they count as this
    // device plus "a", so 2; while the id is loading none can be recognised as a repeat, and all 3
    // count.
    const List list = List::data({device(u"mine"_s, noon), device(u"a"_s, noon), device(u"mine"_s, noon)});
    const auto failed = std::make_exception_ptr(NetworkException(u"offline"_s));
    EXPECT_EQ(devicesSummaryOf(list, id), (SettingsSummary{u"2 devices"_s, false}))
        << "this device once; its second entry is not counted again";
    // A known id counts as one device even when the list is empty; without it the next line has
    // nothing to count and says "None yet".
    EXPECT_EQ(devicesSummaryOf(List::data({}), id), (SettingsSummary{u"1 device"_s, false}));
    EXPECT_EQ(devicesSummaryOf(List::data({}), AsyncValue<QString>::loading()), (SettingsSummary{u"None yet"_s, false}));
    EXPECT_EQ(devicesSummaryOf(list, AsyncValue<QString>::loading()), (SettingsSummary{u"3 devices"_s, false}));
    EXPECT_EQ(devicesSummaryOf(List::error(failed), id), (SettingsSummary{u"Unknown"_s, true}));
    // While loading, the summary stays empty instead of showing a count that may change.
    EXPECT_EQ(devicesSummaryOf(List::loading(), id), SettingsSummary{});
    EXPECT_EQ(devicesSummaryOf(list.asLoading(true), id), SettingsSummary{})
        << "another identity's list is not counted while the new one loads";
}

TEST(DevicesSectionTest, FooterTable)
{
    // One row and two rows: the footer depends on whether anything besides this device is listed.
    const QList<DeviceRow> onlyMine = mergeDeviceRows(inputs({}));
    const QList<DeviceRow> withOthers = mergeDeviceRows(inputs({device(u"a"_s, noon)}));
    struct Case {
        const char *name;
        DevicesSectionState state;
        DevicesFooter expected;
    };
    const QString network = u"Check your connection, then tap to retry."_s;
    const QString server = u"The server could not list them. Tap to retry."_s;
    // Missing rows give no footer, even with the list ready. The divider appears only when a
    // failure stands below other devices' rows. The last flag of the state picks between the
    // connection text and the server text.
    const Case cases[] = {
        {"no rows yet", {std::nullopt, DevicesListPhase::ready, false}, {}},
        {"only this device", {onlyMine, DevicesListPhase::ready, false}, {DevicesFooterKind::noOthers, false, {}}},
        {"others listed", {withOthers, DevicesListPhase::ready, false}, {}},
        {"loading alone", {onlyMine, DevicesListPhase::loading, false}, {DevicesFooterKind::loading, false, {}}},
        {"failed alone, no divider", {onlyMine, DevicesListPhase::failed, true},
         {DevicesFooterKind::failed, false, network}},
        {"failed under rows", {withOthers, DevicesListPhase::failed, false},
         {DevicesFooterKind::failed, true, server}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(devicesFooter(c.state), c.expected) << c.name;

    using List = AsyncValue<QList<DeviceSummary>>;
    // The type inside an exception_ptr shows only when it is rethrown. A NetworkException sets the
    // flag that selects the connection text; an ApiException leaves it unset, yet both put the
    // list in the failed phase.
    EXPECT_TRUE(devicesSectionState(onlyMine, List::error(std::make_exception_ptr(NetworkException(u"x"_s))))
                    .networkFailure);
    EXPECT_FALSE(devicesSectionState(onlyMine, List::error(std::make_exception_ptr(ApiException(u"x"_s))))
                     .networkFailure);
    EXPECT_EQ(devicesSectionState(onlyMine, List::error(std::make_exception_ptr(ApiException(u"x"_s)))).list,
              DevicesListPhase::failed);
    EXPECT_EQ(devicesSectionState(onlyMine, List::loading()).list, DevicesListPhase::loading);

    // A read-only refusal keeps its own message, whether it comes as its own type or as an
    // AuthException with that reason. The same AuthException with the reason "expired" gets the
    // general text with the device's name, and its message "Expired." is dropped.
    EXPECT_EQ(deviceRemoveFailedText(std::make_exception_ptr(ActingReadOnlyException(u"Viewing as Ben."_s)), u"Pixel"_s),
              u"Viewing as Ben."_s);
    EXPECT_EQ(deviceRemoveFailedText(std::make_exception_ptr(AuthException(u"Read only."_s,
                                                                           AuthFailureReason::actingReadOnly)),
                                     u"Pixel"_s),
              u"Read only."_s);
    EXPECT_EQ(deviceRemoveFailedText(std::make_exception_ptr(AuthException(u"Expired."_s, AuthFailureReason::expired)),
                                     u"Pixel"_s),
              u"Couldn't remove Pixel. Please try again."_s);
    EXPECT_EQ(removeDeviceTitle(u"Pixel"_s), u"Remove Pixel?"_s);
}

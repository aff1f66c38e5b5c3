// The notifications section's status line and its "Push alerts" card, as
// tables over what the device knows; the "Quiet time" card's visibility; and
// a mute that runs out while the section is open.
#include "devicemutefixture.h"

#include "core/kernel/nextturn.h"
#include "core/push/devicepushstate.h"
#include "core/push/pushprompts.h"
#include "domain/session/demosession.h"
#include "features/notify/state/pushalerts.h"
#include "features/notify/ui/pushalertsmodel.h"
#include "ui/devicemute/devicemute.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// A fixed instant in place of the real clock, so that mute ends can be placed exactly before, at
// or after it.
const QDateTime kNow = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

AsyncValue<PushPermission> permissionOf(PushPermission p) { return AsyncValue<PushPermission>::data(p); }

// Permission granted, registered, confirmed, no mute, no single site.
PushAlertsInputs allWell()
{
    // Fields not set here keep their defaults, so there is no demo, no unsupported reason and no
    // browser. A case then differs from the healthy state by its own edit alone.
    PushAlertsInputs in;
    in.permission = permissionOf(PushPermission::authorized);
    in.registration = PushRegistration::registered;
    in.confirmed = true;
    in.now = kNow;
    return in;
}

} // namespace

// The summary is a chain of checks in which the first that applies decides: demo, unsupported
// push, permission, registration, mute, confirmation, single site, then "On". Cases that set two
// conditions at once fix the order between them.
TEST(NotificationsSummary, FirstMatchWins)
{
    // Starts from a fresh healthy state per case, so edits cannot leak from one row to the next.
    const auto with = [](const std::function<void(PushAlertsInputs &)> &edit) {
        PushAlertsInputs in = allWell();
        edit(in);
        return in;
    };
    const QDateTime later = kNow.addSecs(3600);
    // Taken from the same function the summary's text is compared with, so this table does not
    // depend on the zone or date format; the section test below checks the literal text.
    const QString laterLabel = muteUntilLabel(later);
    const struct {
        const char *name;
        PushAlertsInputs in;
        SettingsSummary summary;
    } cases[] = {
        {"demo beats everything",
         with([](auto &in) {
             // Both conditions are set, and the expected "Off" without attention shows that demo
             // is looked at before the elevated process.
             in.demo = true;
             in.unsupported = PushUnsupportedReason::windowsElevated;
         }),
         {u"Off"_s, false}},
        {"elevated", with([](auto &in) { in.unsupported = PushUnsupportedReason::windowsElevated; }),
         {u"Not available"_s, true}},
        {"not configured", with([](auto &in) { in.unsupported = PushUnsupportedReason::notConfigured; }),
         {u"Unavailable"_s, false}},
        {"no identity", with([](auto &in) { in.unsupported = PushUnsupportedReason::windowsNoIdentity; }),
         {u"Unavailable"_s, false}},
        {"runtime missing", with([](auto &in) { in.unsupported = PushUnsupportedReason::windowsRuntimeMissing; }),
         {u"Unavailable"_s, false}},
        {"unreadable permission",
         with([](auto &in) {
             in.permission = AsyncValue<PushPermission>::error(std::make_exception_ptr(std::runtime_error("x")));
         }),
         {u"Unknown"_s, true}},
        {"permission loading", with([](auto &in) { in.permission = AsyncValue<PushPermission>::loading(); }), {}},
        {"permission reloading after an error",
         with([](auto &in) {
             // An error that is being loaded again counts as loading. The summary goes blank, as
             // in the plain loading case, instead of showing "Unknown" during the retry.
             in.permission = AsyncValue<PushPermission>::error(std::make_exception_ptr(std::runtime_error("x")))
                                 .asLoading(true);
         }),
         {}},
        {"not asked yet", with([](auto &in) { in.permission = permissionOf(PushPermission::notDetermined); }),
         {u"Off"_s, false}},
        {"refused", with([](auto &in) { in.permission = permissionOf(PushPermission::denied); }), {u"Off"_s, false}},
        {"registration failed",
         with([&](auto &in) {
             // Registration failed while a mute is running: the failure has to win, because a
             // device that receives nothing would otherwise look merely muted.
             in.registration = PushRegistration::failed;
             in.muteEnd = later;
         }),
         {u"Not receiving"_s, true}},
        {"not yet registered", with([](auto &in) { in.registration = PushRegistration::unknown; }),
         {u"Not receiving"_s, true}},
        {"muted beats not confirmed",
         with([&](auto &in) {
             // The mute is a deliberate state, so it hides the missing confirmation until it ends.
             in.muteEnd = later;
             in.confirmed = false;
         }),
         {u"Muted until "_s + laterLabel, false}},
        {"a passed end is no mute",
         with([&](auto &in) {
             // The end itself is no longer muted: with the end equal to now, the chain moves on
             // and reports the missing confirmation.
             in.muteEnd = kNow;
             in.confirmed = false;
         }),
         {u"Not confirmed"_s, true}},
        {"single site with push off",
         with([](auto &in) {
             // The site is named only when its push is known to be off. With the flag left unset,
             // as in the next case, loading or failure is not taken for "off" and the summary
             // stays "On".
             in.singleSiteName = u"North Basin"_s;
             in.singleSitePushOn = false;
         }),
         {u"Off at North Basin"_s, true}},
        {"single site setup loading or failed",
         with([](auto &in) { in.singleSiteName = u"North Basin"_s; }),
         {u"On"_s, false}},
        {"single site with push on",
         with([](auto &in) {
             in.singleSiteName = u"North Basin"_s;
             in.singleSitePushOn = true;
         }),
         {u"On"_s, false}},
        {"several sites", allWell(), {u"On"_s, false}},
    };
    // The actual summary is added as text so that a mismatch can be read in the output.
    for (const auto &c : cases)
        EXPECT_EQ(notificationsSummary(c.in), c.summary) << c.name << ": " << toString(notificationsSummary(c.in)).toStdString();
}

// Flattens the whole row into one string and compares that, so a stray flag or icon fails a case
// as surely as a wrong text does.
TEST(PushAlertsCard, EveryRowForm)
{
    const auto with = [](const std::function<void(PushAlertsInputs &)> &edit) {
        PushAlertsInputs in = allWell();
        edit(in);
        return in;
    };
    const QDateTime later = kNow.addSecs(3600);
    // "<title>|<subtitle>=<value>[!][ spin][ warn][ #icon][ nav][ tap:<n>][ slot] «spoken»"
    const auto describe = [](const PushAlertsRowFace &f) {
        // Title, subtitle and value are written even when empty, so the loading row starts "Alert
        // push notifications|=" and then adds " spin". The flags follow in a fixed order that the
        // expected strings must keep.
        QString s = f.title + u'|' + f.subtitle + u'=' + f.value;
        if (f.attention)
            s += u'!';
        if (f.loading)
            s += u" spin"_s;
        if (f.warningTrailing)
            s += u" warn"_s;
        // Zero stands for no icon. The number is printed in hexadecimal, which gives the "#e05a"
        // in the expected rows.
        if (f.leadingIcon)
            s += u" #"_s + QString::number(f.leadingIcon, 16);
        if (f.navigate)
            s += u" nav"_s;
        // Printed as the enum's number, so reordering PushAlertsTap breaks these rows. In the
        // table 1 belongs to the row that enables push, 2 to the one that opens device Settings
        // and 3 to the registration retry.
        if (f.tap != PushAlertsTap::none)
            s += u" tap:"_s + QString::number(int(f.tap));
        if (f.testPushSlot)
            s += u" slot"_s;
        // The rows for unsupported push, loading and the first request have no spoken label, so
        // the guillemets are missing there.
        if (!f.semanticLabel.isEmpty())
            s += u" \u00AB"_s + f.semanticLabel + u"\u00BB"_s;
        return s;
    };
    // Kept in a variable because the demo row uses it twice, as the subtitle and again in the
    // spoken label.
    const QString demoText = u"The shared demo account doesn't send push alerts. Sign in with your own account to get "
                             u"them on this device."_s;
    // The spoken label is the title, a full stop and then the subtitle; the value is not part of
    // it.
    const QString spokenPrefix = u"Alert push notifications. "_s;
    // Of the unsupported reasons, elevation alone raises attention; the other three carry an icon
    // instead. The rows follow the same order of checks as the summary, so the card and the
    // summary cannot contradict each other in these cases.
    const struct {
        const char *name;
        PushAlertsInputs in;
        QString row;
    } cases[] = {
        {"demo", with([](auto &in) { in.demo = true; }),
         u"Alert push notifications|"_s + demoText + u"=Off \u00AB"_s + spokenPrefix + demoText + u"\u00BB"_s},
        {"not configured", with([](auto &in) { in.unsupported = PushUnsupportedReason::notConfigured; }),
         u"Push alerts aren't available in this build|= #e05a"_s},
        {"no identity", with([](auto &in) { in.unsupported = PushUnsupportedReason::windowsNoIdentity; }),
         u"This installation has no package identity, so Windows cannot deliver push|= #e05a"_s},
        {"elevated", with([](auto &in) { in.unsupported = PushUnsupportedReason::windowsElevated; }),
         u"Push is unavailable while the app runs as administrator|=!"_s},
        {"runtime missing", with([](auto &in) { in.unsupported = PushUnsupportedReason::windowsRuntimeMissing; }),
         u"The Windows App Runtime is missing|= #e05a"_s},
        {"unreadable",
         with([](auto &in) {
             in.permission = AsyncValue<PushPermission>::error(std::make_exception_ptr(std::runtime_error("x")));
         }),
         u"Alert push notifications|Couldn't read this device's notification permission=Unknown! \u00AB"_s
             + spokenPrefix + u"Couldn't read this device's notification permission\u00BB"_s},
        {"loading", with([](auto &in) { in.permission = AsyncValue<PushPermission>::loading(); }),
         u"Alert push notifications|= spin"_s},
        {"askable", with([](auto &in) { in.permission = permissionOf(PushPermission::notDetermined); }),
         u"Enable push alerts|Get critical alarms on this device= nav tap:1"_s},
        {"refused", with([](auto &in) { in.permission = permissionOf(PushPermission::denied); }),
         u"Alert push notifications|Off at the system level \u00B7 tap to open device Settings=Off tap:2 \u00AB"_s
             + spokenPrefix + u"Off at the system level \u00B7 tap to open device Settings\u00BB"_s},
        {"refused in a browser",
         with([](auto &in) {
             // In a browser a refused permission gets other advice and loses its tap: the expected
             // row has no "tap:2", since the text sends the user to the browser's site settings.
             in.permission = permissionOf(PushPermission::denied);
             in.browser = true;
         }),
         u"Alert push notifications|Blocked for this site in the browser \u00B7 allow notifications in the site "
         u"settings=Off \u00AB"_s
             + spokenPrefix
             + u"Blocked for this site in the browser \u00B7 allow notifications in the site settings\u00BB"_s},
        {"registration failed", with([](auto &in) { in.registration = PushRegistration::failed; }),
         u"Alert push notifications|Couldn't reach the server to register this device. Tap to retry.=Not "
         u"receiving! warn tap:3 \u00AB"_s
             + spokenPrefix + u"Couldn't reach the server to register this device. Tap to retry.\u00BB"_s},
        {"muted, not confirmed",
         with([&](auto &in) {
             // As in the summary, the mute comes before the missing confirmation. The test slot
             // stays available while muted.
             in.muteEnd = later;
             in.confirmed = false;
         }),
         u"Alert push notifications|Muted until "_s + muteUntilLabel(later) + u"=Muted slot \u00AB"_s + spokenPrefix
             + u"Muted until "_s + muteUntilLabel(later) + u"\u00BB"_s},
        {"not confirmed", with([](auto &in) { in.confirmed = false; }),
         u"Alert push notifications|Allowed and registered \u2014 tap Send a test alert to prove it shows=Not "
         u"confirmed! slot \u00AB"_s
             + spokenPrefix + u"Allowed and registered \u2014 tap Send a test alert to prove it shows\u00BB"_s},
        {"on", allWell(),
         u"Alert push notifications|Critical alarms and warnings on this device=On slot \u00AB"_s + spokenPrefix
             + u"Critical alarms and warnings on this device\u00BB"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(pushAlertsFace(c.in)), c.row) << c.name;

    // The wording depends on why registration is missing. The noToken pair shows that the browser
    // flag changes the text for the same registration state.
    const struct {
        PushRegistration registration;
        bool browser;
        QString subtitle;
    } subtitles[] = {
        {PushRegistration::noToken, true,
         u"This browser didn't issue a push subscription. Check that notifications are not blocked for this site, "
         u"then tap to retry."_s},
        {PushRegistration::noToken, false,
         u"Notifications are allowed, but this device has no push token yet. Make sure you are on the latest build, "
         u"then tap to retry."_s},
        {PushRegistration::failed, false, u"Couldn't reach the server to register this device. Tap to retry."_s},
        {PushRegistration::elevated, false,
         u"Fernlo is running as administrator, and Windows does not deliver push to elevated apps. Close it and "
         u"reopen it normally."_s},
        {PushRegistration::unknown, false, u"This device is not confirmed for push yet. Tap to register."_s},
    };
    for (const auto &s : subtitles)
        EXPECT_EQ(notReceivingSubtitle(s.registration, s.browser), s.subtitle) << int(s.registration);
}

namespace {

// Runs the real providers on a fixture with a controllable clock, where the tables above call the
// functions directly.
class PushAlertsSection : public ::testing::Test {
protected:
    [[nodiscard]] ProviderContainer &c() const { return *f.container; }
    // Lets queued updates reach providers and models; without it a check could still see the state
    // from before a change.
    static void turns() { (void)runPendingTurns(); }

    // Members are built in this order, and it matters: the zone is pinned before mondayTen is
    // worked out as local time, and the fixture then starts from that time.
    PinnedZone zone;
    QDateTime mondayTen = localAt(2026, 3, 2, 10, 0);
    DeviceMuteFixture f{mondayTen, {}, QList<Site>{{u"North Basin"_s, u"north-basin"_s}, {u"South"_s, u"south"_s}}};
};

} // namespace

TEST_F(PushAlertsSection, QuietTimeShowsOnlyWithPushAndOutsideTheDemo)
{
    EXPECT_TRUE(c().read(quietTimeVisibleProvider));
    // The demo session alone hides the rows; nothing about push has changed since the check above.
    c().read(demoSessionProvider.notifier()).set(true);
    EXPECT_FALSE(c().read(quietTimeVisibleProvider));
    EXPECT_EQ(c().read(notificationsSummaryProvider), (SettingsSummary{u"Off"_s, false}));

    DeviceMuteFixture unsupported(mondayTen);
    unsupported.push->unsupported = PushUnsupportedReason::windowsElevated;
    // A second container is built over this fixture's push service and preferences after the
    // unsupported reason is set, so its providers start from that state.
    ProviderContainer other(std::vector<Override>{
        overrideWithValue(pushServiceProvider, std::shared_ptr<PushService>(unsupported.push)),
        overrideWithValue(preferencesProvider, unsupported.preferences)});
    EXPECT_FALSE(other.read(quietTimeVisibleProvider));
    // Read in the first container, where the demo session is still on.
    EXPECT_FALSE(c().read(severityChannelsProvider));
    EXPECT_FALSE(c().read(alertMutesProvider));
}

// The section is open: its card, its summary line and its "Quiet time" rows
// are watched. The mute runs out; within 30 s "Mute for a while" is back and
// the summary no longer says "Muted until", without leaving the section.
TEST_F(PushAlertsSection, AMuteThatRunsOutWhileTheSectionIsOpen)
{
    // Registered and confirmed, so the mute is the one thing between this device and "On".
    c().read(pushRegistrationProvider.notifier()).set(PushRegistration::registered);
    c().read(pushConfirmedProvider.notifier()).confirm();
    // 100 seconds after 10:00:00 is 10:01:40; the label drops the seconds and reads 10:01 AM.
    const QDateTime end = mondayTen.addSecs(100);
    c().read(deviceMuteProvider.notifier()).mutedUntil(end);

    PushAlertsModel card;
    card.attachTo(c());
    // The handlers are empty because the values are read directly below. What counts is that the
    // subscriptions live to the end of the test and keep the providers watched, as an open section
    // does.
    Subscription summary = c().listen(notificationsSummaryProvider, [](const SettingsSummary &) {});
    Subscription muteRow = c().listen(muteActionVisibleProvider, [](const bool &) {});
    Subscription unmuteRow = c().listen(unmuteActionVisibleProvider, [](const bool &) {});
    turns();

    EXPECT_EQ(c().read(notificationsSummaryProvider), (SettingsSummary{u"Muted until Mar 2, 10:01 AM"_s, false}));
    EXPECT_EQ(card.value(), u"Muted"_s);
    EXPECT_EQ(card.subtitle(), u"Muted until Mar 2, 10:01 AM"_s);
    EXPECT_TRUE(card.testPushSlot());
    // The two actions exclude each other: while the mute runs, ending it is offered and starting
    // one is not.
    EXPECT_FALSE(c().read(muteActionVisibleProvider));
    EXPECT_TRUE(c().read(unmuteActionVisibleProvider));

    // Just before the tick that passes the end: still muted.
    f.clock->advance(90'000);
    // The clock now stands at 10:01:30, ten seconds before the end.
    turns();
    EXPECT_TRUE(c().read(unmuteActionVisibleProvider));
    // The tick after the end (within 30 s of it).
    f.clock->advance(30'000);
    // 120 seconds in, at 10:02:00, the end is 20 seconds past, and the rows, the card and the
    // summary must all have noticed.
    turns();
    EXPECT_TRUE(c().read(muteActionVisibleProvider));
    EXPECT_FALSE(c().read(unmuteActionVisibleProvider));
    EXPECT_EQ(card.value(), u"On"_s);
    EXPECT_EQ(c().read(notificationsSummaryProvider), (SettingsSummary{u"On"_s, false})) << "healed";
    // Running out does not clear the stored value. Readers must compare the end with the current
    // time and not take a stored end for an active mute.
    EXPECT_TRUE(c().read(deviceMuteProvider).has_value()) << "the passed end stays stored";
}

// The counterpart without a card at first: watching the summary does not by itself make it notice
// that time has passed.
TEST_F(PushAlertsSection, AFreshCardHealsASummaryThatStillSaysMuted)
{
    c().read(pushRegistrationProvider.notifier()).set(PushRegistration::registered);
    c().read(pushConfirmedProvider.notifier()).confirm();
    c().read(deviceMuteProvider.notifier()).mutedUntil(mondayTen.addSecs(10));
    Subscription summary = c().listen(notificationsSummaryProvider, [](const SettingsSummary &) {});
    turns();
    // The end is 10:00:10, so the label shows the same minute as the start.
    EXPECT_EQ(c().read(notificationsSummaryProvider).text, u"Muted until Mar 2, 10:00 AM"_s);

    // Time passes with nothing ticking (the section closed), then the card comes back.
    f.clock->advance(60'000);
    // At 10:01:00 the mute has been over for 50 seconds, yet the summary still holds its earlier
    // result.
    turns();
    EXPECT_EQ(c().read(notificationsSummaryProvider).text, u"Muted until Mar 2, 10:00 AM"_s) << "does not tick";
    PushAlertsModel card;
    // Attaching the card is enough to have the summary worked out again with the current time; the
    // clock is not moved any further.
    card.attachTo(c());
    turns();
    EXPECT_EQ(c().read(notificationsSummaryProvider), (SettingsSummary{u"On"_s, false}));
}

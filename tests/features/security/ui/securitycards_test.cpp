// The rows each security card decides from the overview, the demo flag, the
// clock and the other providers it reads, and the load-state rule they share.
#include "securityuifixture.h"

#include "features/security/ui/approvaldevicesbodymodel.h"
#include "features/security/ui/mobilenumbermodel.h"
#include "features/security/ui/passkeysbodymodel.h"
#include "features/security/ui/smallcardmodels.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QLocale>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Compared in full after "[readOnly] ", so the card's sentence has to match it character for
// character, the straight apostrophes included.
const QString kDemoNotice =
    u"This is a shared demo account, so its sign-in and verification settings can't be changed. On your own account, this is where you add passkeys and choose how you prove it's you."_s;

class Cards : public SecurityUiFixture {};

// Each case sets the inputs, opens the card and compares every row in order. In the expected
// strings a "| " prefix is missing only from the first row and from a row that follows a "#"
// heading, and a trailing ">" appears on the rows marked navigate or action.
TEST_F(Cards, PasskeyRowsFollowTheListTheDemoFlagAndTheAuthenticator)
{
    struct Case {
        const char *name;
        bool withPasskeys;
        bool demo;
        bool available;
        QStringList rows;
    };
    // The demo flag outweighs the authenticator: "demo with passkeys" has available set to true
    // and still expects no "Add a passkey on this device" row, and its passkey rows turn from
    // navigate to readOnly. Outside the demo that row depends on the authenticator alone, whether
    // or not passkeys exist.
    const QList<Case> cases = {
        {"passkeys, no authenticator", true, false, false,
         {u"[navigate] Passkey >"_s, u"| [navigate] Work laptop — Added today · Last used today · Synced >"_s}},
        {"passkeys and an authenticator", true, false, true,
         {u"[navigate] Passkey >"_s, u"| [navigate] Work laptop — Added today · Last used today · Synced >"_s,
          u"| [action] Add a passkey on this device >"_s}},
        {"none, with an authenticator", false, false, true,
         {u"[readOnly] No passkeys yet — Commands stay off until you add one. !"_s,
          u"| [action] Add a passkey on this device >"_s}},
        {"demo with passkeys", true, true, true,
         {u"[readOnly] "_s + kDemoNotice, u"| [readOnly] Passkey"_s,
          u"| [readOnly] Work laptop — Added today · Last used today · Synced"_s}},
        {"demo without passkeys", false, true, true,
         {u"[readOnly] "_s + kDemoNotice, u"| [readOnly] No passkeys yet — The shared demo account has no passkeys."_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        passkeyAvailable = c.available;
        // The overview is a fixture member and outlives the loop turn. Without this reset the
        // cases with no passkeys would be served the list left by the case before them.
        overview = {};
        if (c.withPasskeys) {
            // The two entries cover the extremes. p1 has a blank name and no dates, so its row is
            // the bare fallback "Passkey" with no subtitle; p2 has every field, and daysAgo(0, 1)
            // has to read as "today" for both of its dates.
            overview[u"passkeys"_s] = QJsonArray{
                QJsonObject{{u"id"_s, u"p1"_s}, {u"name"_s, u""_s}},
                QJsonObject{{u"id"_s, u"p2"_s}, {u"name"_s, u"Work laptop"_s}, {u"created_at"_s, daysAgo(0, 1)},
                            {u"last_used_at"_s, daysAgo(0, 1)}, {u"backed_up"_s, true}},
            };
        }
        setDemo(c.demo);
        PasskeysBodyModel &card = open<PasskeysBodyModel>();
        // Warning mode logs a breach of the model contract instead of aborting the run, so the row
        // comparison below is still reached and reported.
        QAbstractItemModelTester tester(card.rows(), QAbstractItemModelTester::FailureReportingMode::Warning);
        EXPECT_EQ(describe(*card.rows()), c.rows);
    }
}

// The first half holds the load open and compares two cards' busy rows; the second lets a load
// fail, then recovers through the error row itself.
TEST_F(Cards, WithoutAnOverviewEachCardShowsItsBusyRowAndAFailureShowsTheErrorRowThatReloads)
{
    overviewHangs = true;
    setDemo(true);
    PasskeysBodyModel &passkeys = open<PasskeysBodyModel>(false);
    EmailCodesBodyModel &email = open<EmailCodesBodyModel>(false);
    settleUntilQuiet();
    // The demo flag is known without the overview, so the notice already stands above the busy
    // row. The e-mail card has no notice, and its busy row is the only row.
    EXPECT_EQ(describe(*passkeys.rows()), (QStringList{u"[readOnly] "_s + kDemoNotice, u"| ~ Loading your passkeys…"_s}));
    EXPECT_EQ(describe(*email.rows()), QStringList{u"~ Loading…"_s});
    // The hanging load is on the server before its container goes, so that
    // the count below does not take it in late.
    ASSERT_TRUE(waitUntil([&] { return !server.requests().isEmpty(); }, u"the hanging load at the server"_s));

    // A failed load, on a fresh container.
    fresh();
    // The load now has to be answered, with a failure: one that still hung would leave the busy
    // row up and the wait for "security-error" would time out.
    overviewHangs = false;
    overviewStatus = 500;
    ApprovalDevicesBodyModel &devices = open<ApprovalDevicesBodyModel>();
    ASSERT_TRUE(waitUntil([&] { return devices.rows()->find(u"security-error"_s); },
                          u"devices.rows()->find(security-error)"_s));
    const QStringList failed = describe(*devices.rows());
    // The error row replaces every other row of the card. The size is asserted before first() is
    // called, which needs a list that isn't empty.
    ASSERT_EQ(failed.size(), 1);
    // Only the start and the end of the row are pinned, since the words between them depend on how
    // the failure is described.
    EXPECT_TRUE(failed.first().startsWith(u"[action] Couldn't load your sign-in settings — "_s)) << failed.first().toStdString();
    EXPECT_TRUE(failed.first().endsWith(u" ! >"_s));

    overviewStatus = 200;
    // This overview has an e-mail address but no devices, so "approver-empty" can appear only once
    // a successful answer has replaced the failed one.
    overview = QJsonObject{{u"email"_s, QJsonObject{{u"masked"_s, u"a•••@plant.example"_s}}}};
    // Counted before the row is activated, so the comparison with before + 1 proves that one
    // activation sends exactly one request.
    const qsizetype before = server.requests().size();
    devices.activate(u"security-error"_s, nullptr);
    ASSERT_TRUE(waitUntil([&] { return devices.rows()->find(u"approver-empty"_s); },
                          u"devices.rows()->find(approver-empty)"_s));
    EXPECT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(describe(*devices.rows()), QStringList{u"[readOnly] No devices yet"_s});
}

// One overview holds both lists, with a fully described device and a sparse one in each, so every
// optional part of a row is seen both present and absent.
TEST_F(Cards, ApprovalDeviceRowsNameBlankLabelsByPlatformAndMarkThisDevice)
{
    // d2's label is two spaces, which counts as blank, so the row is named from the platform:
    // "android" gives "Android device". It has no enrolled_at, so its subtitle starts at the way
    // it was enrolled, with no "Added" part.
    overview[u"approval_devices"_s] = QJsonArray{
        QJsonObject{{u"device_id"_s, u"d1"_s}, {u"label"_s, u"Ann's PC"_s}, {u"platform"_s, u"windows"_s},
                    {u"enrolled_at"_s, daysAgo(2)}, {u"enrolled_via"_s, u"passkey_signin"_s}, {u"this_device"_s, true}},
        QJsonObject{{u"device_id"_s, u"d2"_s}, {u"label"_s, u"  "_s}, {u"platform"_s, u"android"_s},
                    {u"enrolled_via"_s, u"command"_s}},
    };
    // r2 has neither a label nor a removed_at, so its row is only "Mac", without the "Removed
    // today" that r1 shows.
    overview[u"removed_approval_devices"_s] = QJsonArray{
        QJsonObject{{u"device_id"_s, u"r1"_s}, {u"label"_s, u"Old iPad"_s}, {u"platform"_s, u"ios"_s},
                    {u"removed_at"_s, daysAgo(0, 1)}},
        QJsonObject{{u"device_id"_s, u"r2"_s}, {u"label"_s, u""_s}, {u"platform"_s, u"macos"_s}},
    };
    ApprovalDevicesBodyModel &card = open<ApprovalDevicesBodyModel>();
    QAbstractItemModelTester tester(card.rows(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // The expected day comes from the fixture's clock and is moved to local time before the date
    // is taken. Near midnight the two differ: 23:30 UTC on the 3rd is already the 4th at UTC+1.
    const QString added = QLocale::c().toString(clock.nowUtc().addDays(-2).toLocalTime().date(), u"d MMM"_s);
    EXPECT_EQ(describe(*card.rows()),
              (QStringList{
                  u"[action] Ann's PC (This device) — Added "_s + added
                      + u" · after a passkey sign-in = Remove {Ann's PC, this device} >"_s,
                  u"| [action] Android device — After verifying a command = Remove >"_s,
                  u"| # Removed devices"_s,
                  u"[action] Old iPad — Removed today = Allow again >"_s,
                  u"| [action] Mac = Allow again >"_s,
              }));
    // The heading takes an index too: 0 and 1 are the current devices, 2 is "Removed devices" and
    // 3 is the first removed one. The longer "approver-removed-" prefix keeps the keys of the two
    // lists apart.
    const QList<SecurityRow> &rows = card.rows()->rows();
    EXPECT_EQ(rows.at(0).key, u"approver-d1"_s);
    EXPECT_EQ(rows.at(3).key, u"approver-removed-r1"_s);
    EXPECT_EQ(rows.at(1).leadingIcon, 0xE163); // smartphone

    // The flag changes while the card is open, so the rows have to be decided again in place.
    // "Remove" stays as the row's value, but the row is readOnly and loses its ">".
    setDemo(true);
    EXPECT_EQ(describe(*card.rows()).at(1), u"| [readOnly] Android device — After verifying a command = Remove"_s);

    card.activate(u"approver-d1"_s, nullptr); // read-only in the demo: nothing happens
    EXPECT_TRUE(recorder.confirms.isEmpty());
}

TEST_F(Cards, MobileNumberRowsFollowTheNumbersStateAndOrigin)
{
    // An empty phone object stands for an account without a number; the loop then leaves the
    // "phone" key out altogether.
    struct Case {
        const char *name;
        QJsonObject phone;
        bool demo = false;
        bool canSetUp = true;
        QStringList rows;
    };
    // Expected only where a number exists, canSetUp is true and the demo flag is off, so the cases
    // that break any of these conditions list a single row.
    const QString change = u"| [navigate] Change number — Add or change your text number under Notifications. >"_s;
    // An unverified number asks to be verified, and its source decides the sentence: "manager"
    // gives "Set by your site manager" plus the site and name if known, while no source gives
    // "Added by Bo", or "Added by your manager" without a name. A verified number of unknown
    // origin says nothing about where it came from.
    const QList<Case> cases = {
        {"none in the demo", {}, true, true,
         {u"[readOnly] No mobile number — The shared demo account has no text number."_s}},
        {"none without alerting sites", {}, false, false,
         {u"[readOnly] No mobile number — Your on-call text number is used automatically once you have one. Ask your manager to add one from the Team page."_s}},
        {"none with alerting sites", {}, false, true,
         {u"[navigate] No mobile number — Add a text number under Notifications for any site and it will be used here, or set one now. = Add >"_s}},
        {"set by a manager, no site", {{u"masked"_s, u"•• 21"_s}, {u"source"_s, u"manager"_s}}, false, true,
         {u"[action] •• 21 — Set by your site manager. Verify it to use texted codes. = Verify now ! >"_s, change}},
        {"set by a named manager at a listed site",
         {{u"masked"_s, u"•• 21"_s}, {u"source"_s, u"manager"_s}, {u"set_by"_s, u"Ann"_s}, {u"source_client"_s, u"plant-7"_s}},
         false, false,
         {u"[action] •• 21 — Set by your site manager at Plant Seven (Ann). Verify it to use texted codes. = Verify now ! >"_s}},
        {"unknown origin, set-by name", {{u"masked"_s, u"•• 21"_s}, {u"set_by"_s, u"Bo"_s}}, false, false,
         {u"[action] •• 21 — Added by Bo. Verify it to use texted codes. = Verify now ! >"_s}},
        {"unknown origin, no name, demo", {{u"masked"_s, u"•• 21"_s}}, true, true,
         {u"[readOnly] •• 21 — Added by your manager. Verify it to use texted codes. = Verify now !"_s}},
        {"imported from an unlisted site",
         {{u"masked"_s, u"•• 21"_s}, {u"verified"_s, true}, {u"source"_s, u"goalert-import"_s}, {u"source_client"_s, u"plant-9"_s}},
         false, true,
         {u"[readOnly] •• 21 — Your on-call text number at plant-9 is used automatically. Texted codes go here. = Verified"_s,
          change}},
        {"verified by the user, demo", {{u"masked"_s, u"•• 21"_s}, {u"verified"_s, true}, {u"source"_s, u"self"_s}}, true, true,
         {u"[readOnly] •• 21 — Verified by you. Texted codes go here. = Verified"_s}},
        {"verified, unknown origin", {{u"masked"_s, u"•• 21"_s}, {u"verified"_s, true}}, false, false,
         {u"[readOnly] •• 21 — Texted codes go here. = Verified"_s}},
    };
    // Only plant-7 has a name to look up, so source_client "plant-7" reads "Plant Seven" while
    // "plant-9" appears as its bare id. Set once, because the list has to hold through every
    // fresh() below.
    sites = {Site{u"Plant Seven"_s, u"plant-7"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        canSetUpAlerts = c.canSetUp;
        overview = c.phone.isEmpty() ? QJsonObject{} : QJsonObject{{u"phone"_s, c.phone}};
        setDemo(c.demo);
        MobileNumberBodyModel &card = open<MobileNumberBodyModel>();
        EXPECT_EQ(describe(*card.rows()), c.rows);
    }
}

TEST_F(Cards, ANumberThatReplacedAnotherIsUsableSoonUntilTheClockPassesItsStart)
{
    // The start lies 3 h 5 min ahead of the fixture's clock, so the two advances below can stop on
    // either side of it without real waiting.
    const QDateTime start = clock.nowUtc().addSecs(3 * 3600 + 5 * 60);
    overview[u"phone"_s] = QJsonObject{{u"masked"_s, u"•• 21"_s}, {u"verified"_s, true}, {u"source"_s, u"self"_s},
                                       {u"active_from"_s, start.toString(Qt::ISODate)}};
    // Leaves out the "Change number" row, so the card is down to the single row compared here.
    canSetUpAlerts = false;
    MobileNumberBodyModel &card = open<MobileNumberBodyModel>();
    // The quotes keep the letters of "at" from being read as format codes, as a bare "a" stands
    // for am/pm.
    const QString when = QLocale::c().toString(start.toLocalTime(), u"d/M 'at' HH:mm"_s);
    EXPECT_EQ(describe(*card.rows()),
              QStringList{u"[readOnly] •• 21 — Verified by you. Because it replaced another number, texted codes start "_s
                          + when + u". = Usable soon"_s});

    // advance() takes milliseconds: 10,800,000 is three hours, which leaves five minutes to go, so
    // the row must not have changed yet.
    clock.advance(3 * 3600 * 1000);
    EXPECT_TRUE(describe(*card.rows()).first().endsWith(u"= Usable soon"_s));
    // Five minutes and one second more puts the clock one second past the start. The wording
    // changes with no new overview being served, so the card has to follow the clock itself.
    clock.advance(5 * 60 * 1000 + 1000);
    EXPECT_EQ(describe(*card.rows()),
              QStringList{u"[readOnly] •• 21 — Verified by you. Texted codes go here. = Verified"_s});
}

TEST_F(Cards, EmailAndPasskeySignInRows)
{
    struct Case {
        const char *name;
        QJsonObject overview;
        bool demo;
        QString email;
        QString passkeyLogin;
    };
    const QJsonArray onePasskey{QJsonObject{{u"id"_s, u"p1"_s}, {u"name"_s, u"Laptop"_s}}};
    // Without a passkey the sign-in row is readOnly and asks for one. With a passkey it is a
    // switch, and a missing passkey_login_enabled counts as off. In the demo it is readOnly again
    // and shows the state as a plain "On" or "Off".
    const QList<Case> cases = {
        {"empty", {}, false, u"[readOnly] Your email — A code can always be emailed here. = Always on"_s,
         u"[readOnly] Sign in with passkey — Add a passkey first."_s},
        {"a passkey, sign-in off",
         {{u"email"_s, QJsonObject{{u"masked"_s, u"a•••@plant.example"_s}}}, {u"passkeys"_s, onePasskey}}, false,
         u"[readOnly] a•••@plant.example — A code can always be emailed here. = Always on"_s,
         u"[off] Sign in with passkey — Open the app and sign in with Windows Hello — no password."_s},
        {"demo, sign-in on", {{u"passkeys"_s, onePasskey}, {u"passkey_login_enabled"_s, true}}, true,
         u"[readOnly] Your email — A code can always be emailed here. = Always on"_s,
         u"[readOnly] Sign in with passkey = On"_s},
        {"demo, sign-in off", {{u"passkeys"_s, onePasskey}}, true,
         u"[readOnly] Your email — A code can always be emailed here. = Always on"_s,
         u"[readOnly] Sign in with passkey = Off"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        overview = c.overview;
        setDemo(c.demo);
        // Comparing with a one-entry list also proves that each of these cards has no second row.
        EXPECT_EQ(describe(*open<EmailCodesBodyModel>().rows()), QStringList{c.email});
        EXPECT_EQ(describe(*open<PasskeyLoginBodyModel>().rows()), QStringList{c.passkeyLogin});
    }
}

} // namespace

// The sentences of the security cards, the passkey offer's texts and the
// device platforms they name. Local dates are those of Central European time.
#include "core/device/deviceplatform.h"
#include "core/network/appexception.h"
#include "features/security/state/passkeyoffer.h"
#include "features/security/state/securitytexts.h"
#include "features/stepup/data/stepupexception.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The expected labels depend on the local time zone, so the suite fixes it instead of taking the
// machine's.
class SecurityTexts : public ::testing::Test {
protected:
    // Runs once, before the first fixture object is built. That order matters: `now` below is a
    // member initializer that already uses the local zone.
    static void SetUpTestSuite()
    {
        // Daylight-saving time starts on 31 March 2024 at 02:00.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // The C library caches the zone; without this call it could keep working with the earlier
        // one.
        tzset();
    }
    static QDateTime local(int y, int m, int d, int h, int min)
    {
        return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
    }
    // 12:00 here is 11:00 UTC, as summer time has not begun. Noon leaves room on both sides for
    // instants of the same day.
    const QDateTime now = local(2024, 3, 15, 12, 0);
};

} // namespace

// The label compares calendar dates in local time, not elapsed hours. Same date gives "today", the
// date before gives "yesterday", and anything else gets day and month, with the year added when it
// differs from that of the reference time.
TEST_F(SecurityTexts, DayLabelsCountLocalCalendarDays)
{
    // Each row is instant, reference time, label. 00:10 on the 15th is almost twelve hours back
    // and still "today", while 23:50 on the 14th, only twenty minutes earlier, is "yesterday". A
    // later day gets its plain date, as 16 Mar does. On 31 March a count of whole 24-hour blocks
    // between midnights would give 0 and so "today"; in October the day has 25 hours. On 1
    // January, "yesterday" goes before the rule that adds the year.
    const QList<std::tuple<QDateTime, QDateTime, QString>> cases{
        {local(2024, 3, 15, 0, 10), now, u"today"_s},
        {local(2024, 3, 14, 23, 50), now, u"yesterday"_s},
        {local(2024, 3, 13, 12, 0), now, u"13 Mar"_s},
        {local(2023, 3, 3, 9, 0), now, u"3 Mar 2023"_s},
        {local(2024, 3, 16, 9, 0), now, u"16 Mar"_s},
        {local(2025, 1, 2, 9, 0), now, u"2 Jan 2025"_s},
        // 23:30 UTC on the 14th is 00:30 on the 15th here.
        {QDateTime(QDate(2024, 3, 14), QTime(23, 30), Qt::UTC), now, u"today"_s},
        // Across the change to summer time the day between two midnights has 23 hours.
        {local(2024, 3, 31, 9, 0), local(2024, 4, 1, 9, 0), u"yesterday"_s},
        {local(2024, 3, 30, 9, 0), local(2024, 4, 1, 9, 0), u"30 Mar"_s},
        {local(2024, 10, 27, 1, 0), local(2024, 10, 28, 0, 30), u"yesterday"_s},
        {local(2024, 12, 31, 23, 0), local(2025, 1, 1, 0, 5), u"yesterday"_s},
    };
    for (const auto &[instant, at, label] : cases)
        EXPECT_EQ(securityDayLabel(instant, at), label) << instant.toString(Qt::ISODate).toStdString();
}

TEST_F(SecurityTexts, PasskeySubtitlesJoinWhatIsKnown)
{
    // Nothing known gives an empty subtitle, without a stray separator.
    PasskeySummary passkey;
    EXPECT_EQ(passkeyRowSubtitle(passkey, now), QString());
    passkey.backedUp = true;
    EXPECT_EQ(passkeyRowSubtitle(passkey, now), u"Synced"_s);
    // Handed over in UTC, as 07:00 here, to show that the label converts to local time before it
    // names the day.
    passkey.createdAt = local(2024, 3, 15, 8, 0).toUTC();
    passkey.lastUsedAt = local(2024, 3, 15, 9, 0).toUTC();
    // The order is fixed: added, last used, synced, with the dot only between parts that exist.
    EXPECT_EQ(passkeyRowSubtitle(passkey, now), u"Added today · Last used today · Synced"_s);
    passkey.backedUp = false;
    passkey.createdAt = local(2024, 2, 1, 8, 0).toUTC();
    // With no last use and no backup only the first part remains, and the year is left out because
    // it is the same as in `now`.
    passkey.lastUsedAt.reset();
    EXPECT_EQ(passkeyRowSubtitle(passkey, now), u"Added 1 Feb"_s);
}

TEST_F(SecurityTexts, ApproverTitlesAndSubtitles)
{
    // Each row is label, platform, expected title. A label that is not blank wins after trimming;
    // otherwise the platform decides. Platform names match exactly, so "Windows" with a capital
    // falls to "Device" just as "linux" does.
    const QList<std::tuple<QString, QString, QString>> titles{
        {u"  Pixel 8 "_s, u"android"_s, u"Pixel 8"_s}, {u"  "_s, u"windows"_s, u"Windows PC"_s},
        {QString(), u"ios"_s, u"iPhone or iPad"_s},   {QString(), u"android"_s, u"Android device"_s},
        {QString(), u"web"_s, u"Web browser"_s},      {QString(), u"macos"_s, u"Mac"_s},
        {QString(), u"Windows"_s, u"Device"_s},       {QString(), u"linux"_s, u"Device"_s},
    };
    for (const auto &[label, platform, title] : titles)
        EXPECT_EQ(approverDeviceTitle(label, platform), title) << platform.toStdString();

    // Starts without an enrolment time, so the first three checks see the reason on its own,
    // beginning with a capital letter.
    ApprovalDeviceSummary device;
    device.enrolledVia = ApproverEnrolledVia::command;
    EXPECT_EQ(approverRowSubtitle(device, now), u"After verifying a command"_s);
    device.enrolledVia = ApproverEnrolledVia::passkeySignIn;
    EXPECT_EQ(approverRowSubtitle(device, now), u"After a passkey sign-in"_s);
    // An unknown reason adds no words: the subtitle is empty here, and just the date once a time
    // is set below.
    device.enrolledVia = ApproverEnrolledVia::unknown;
    EXPECT_EQ(approverRowSubtitle(device, now), QString());
    device.enrolledAt = local(2024, 3, 14, 18, 0).toUTC();
    EXPECT_EQ(approverRowSubtitle(device, now), u"Added yesterday"_s);
    device.enrolledVia = ApproverEnrolledVia::security;
    // Behind the date the reason continues the line and so begins in lower case: "After" alone,
    // "after" here.
    EXPECT_EQ(approverRowSubtitle(device, now), u"Added yesterday · after a security check"_s);
    device.enrolledVia = ApproverEnrolledVia::passkeyAdded;
    EXPECT_EQ(approverRowSubtitle(device, now), u"Added yesterday · when a passkey was added"_s);
}

TEST_F(SecurityTexts, PhoneSourceLines)
{
    // Fills in just the source and, if given, who set the number; the line under test depends on
    // these two and the site.
    const auto phone = [](PhoneSource source, std::optional<QString> setBy = std::nullopt) {
        PhoneFactor factor;
        factor.source = source;
        factor.setBy = std::move(setBy);
        return factor;
    };
    const std::optional<QString> none;
    // Each row is factor, site name, expected line. Site and setter are trimmed, and a blank one
    // counts as missing: "  " as the site gives the sentence without a site, " Mia Berg " gives
    // "(Mia Berg)". A number the user verified ignores the site. An unknown source gives no line
    // at all, nullopt and not an empty string, so a caller can leave the row out.
    const QList<std::tuple<PhoneFactor, std::optional<QString>, std::optional<QString>>> cases{
        {phone(PhoneSource::goalert), u"North Plant"_s,
         u"Your on-call text number at North Plant is used automatically."_s},
        {phone(PhoneSource::goalertImport), none, u"Your on-call text number is used automatically."_s},
        {phone(PhoneSource::goalert), u"  "_s, u"Your on-call text number is used automatically."_s},
        {phone(PhoneSource::manager, u"  "_s), none, u"Set by your site manager."_s},
        {phone(PhoneSource::manager), none, u"Set by your site manager."_s},
        {phone(PhoneSource::manager, u" Mia Berg "_s), u"North Plant"_s,
         u"Set by your site manager at North Plant (Mia Berg)."_s},
        {phone(PhoneSource::manager), u"North Plant"_s, u"Set by your site manager at North Plant."_s},
        {phone(PhoneSource::self), u"North Plant"_s, u"Verified by you."_s},
        {phone(PhoneSource::unknown), u"North Plant"_s, none},
    };
    for (const auto &[factor, site, line] : cases)
        EXPECT_EQ(phoneSourceLine(factor, site), line) << toString(factor.source).toStdString();
}

TEST_F(SecurityTexts, ErrorRowSubtitlesByFailure)
{
    // Puts a failure inside a StepUpException. The subtitle has to look through that wrapper at
    // the cause, so the same failure reads alike whether it comes bare or wrapped.
    const auto wrapped = [](std::shared_ptr<const AppException> cause) {
        return std::make_exception_ptr(
            StepUpException(std::move(cause), 503, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    };
    // Passed through word for word, as it names the person being viewed; the generic sentences
    // would lose that.
    const QString refusal = u"You're viewing as Ann — actions are off while viewing as someone."_s;
    // Three outcomes. A network failure asks to check the connection, a view-as refusal shows its
    // own message, and everything else gets the plain retry line. For an AuthException the reason
    // decides and not the type: actingReadOnly shows the message, unauthorized hides its "no".
    // Internal texts such as "bad" and "boom" must not reach the user.
    const QList<std::pair<std::exception_ptr, QString>> cases{
        {std::make_exception_ptr(NetworkException(u"offline"_s)), u"Check your connection, then tap to retry."_s},
        {wrapped(std::make_shared<NetworkException>(u"offline"_s)), u"Check your connection, then tap to retry."_s},
        {std::make_exception_ptr(ActingReadOnlyException(refusal)), refusal},
        {std::make_exception_ptr(AuthException(refusal, AuthFailureReason::actingReadOnly)), refusal},
        {wrapped(std::make_shared<AuthException>(refusal, AuthFailureReason::actingReadOnly)), refusal},
        {std::make_exception_ptr(AuthException(u"no"_s, AuthFailureReason::unauthorized)), u"Tap to try again."_s},
        {wrapped(std::make_shared<ApiException>(u"bad"_s)), u"Tap to try again."_s},
        {std::make_exception_ptr(std::runtime_error("boom")), u"Tap to try again."_s},
    };
    for (const auto &[failure, subtitle] : cases)
        EXPECT_EQ(securityErrorRowSubtitle(failure), subtitle);
    EXPECT_EQ(securityErrorRowTitle(), u"Couldn't load your sign-in settings"_s);
}

TEST_F(SecurityTexts, PasskeyOfferNamesWindowsHelloOrAPasskey)
{
    // The flag picks the wording: false speaks of Windows Hello, true of a passkey in general.
    const PasskeyOfferSpec desktop = passkeyOfferSpec(false);
    EXPECT_EQ(desktop.title, u"Use Windows Hello next time?"_s);
    EXPECT_EQ(desktop.message, u"Sign in with Windows Hello instead of typing your password, and use it to verify "
                               u"plant commands. You can change this in Settings."_s);
    EXPECT_EQ(desktop.confirmLabel, u"Set up"_s);
    // Title and message are checked apart, since both have to change with the flag.
    EXPECT_EQ(passkeyOfferSpec(true).title, u"Use a passkey next time?"_s);
    EXPECT_TRUE(passkeyOfferSpec(true).message.startsWith(u"Sign in with a passkey instead"_s));
}

TEST(DevicePlatforms, WireValuesAndIcons)
{
    // The match is exact, with neither case folding nor trimming: "iOS" and " macos" both end as
    // unknown. An unexpected value is no error, it just maps to unknown.
    const QList<std::pair<QString, DevicePlatform>> wires{
        {u"ios"_s, DevicePlatform::ios},         {u"android"_s, DevicePlatform::android},
        {u"web"_s, DevicePlatform::web},         {u"windows"_s, DevicePlatform::windows},
        {u"macos"_s, DevicePlatform::macos},     {u"iOS"_s, DevicePlatform::unknown},
        {u" macos"_s, DevicePlatform::unknown},  {QString(), DevicePlatform::unknown},
    };
    for (const auto &[wire, platform] : wires)
        EXPECT_EQ(devicePlatformFromWire(wire), platform) << wire.toStdString();

    // Phones and tablets of both systems share one icon, so the list below holds ios for the two
    // of them.
    EXPECT_EQ(platformIconCodePoint(DevicePlatform::ios), platformIconCodePoint(DevicePlatform::android));
    const QList<char32_t> others{platformIconCodePoint(DevicePlatform::ios), platformIconCodePoint(DevicePlatform::web),
                                 platformIconCodePoint(DevicePlatform::windows),
                                 platformIconCodePoint(DevicePlatform::macos),
                                 platformIconCodePoint(DevicePlatform::unknown)};
    // Compares each pair once: five icons make ten pairs, and no two may be equal.
    for (qsizetype i = 0; i < others.size(); ++i)
        for (qsizetype j = i + 1; j < others.size(); ++j)
            EXPECT_NE(others.at(i), others.at(j));
    // The one code point pinned to a number; the others are compared just among themselves.
    EXPECT_EQ(platformIconCodePoint(DevicePlatform::unknown), 0xE3A2u);
}

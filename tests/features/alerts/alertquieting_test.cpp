// The mute and shelve sheets: their time options, the mute choice, the
// unmute requests and the failure texts.
#include "core/network/appexception.h"
#include "data/alerts/alertmutekeys.h"
#include "features/alerts/state/alertquieting.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Checks the plain functions behind the mute and shelve sheets: when each time option ends, what a
// mute covers, and which text a failure shows. The current time is passed in wherever it matters,
// so no clock is read and the results do not depend on the day of the run. Times are built in one
// zone that changes its clocks, which lets the tests tell the time on the wall from hours elapsed.
// The mute tests turn a choice into a key and match alerts against sets of such keys.
const QTimeZone berlin("Europe/Berlin");

QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s), berlin); }

} // namespace

TEST(QuietOptions, EndOfShiftIsTheNextSixPm)
{
    // Exactly 18:00:00 already counts as past, so the answer is the next day's 18:00, while
    // 17:59:30 still gets the same day.
    struct Case {
        QDateTime now;
        QDateTime sixPm;
    };
    const Case cases[] = {
        {at(2026, 6, 10, 17, 59, 30), at(2026, 6, 10, 18, 0)},
        {at(2026, 6, 10, 18, 0, 0), at(2026, 6, 11, 18, 0)},
        {at(2026, 6, 10, 23, 0), at(2026, 6, 11, 18, 0)},
        {at(2026, 6, 10, 0, 0), at(2026, 6, 10, 18, 0)},
        // Clocks go forward on 29 March 2026 and back on 25 October 2026: still 18:00.
        {at(2026, 3, 28, 20, 0), at(2026, 3, 29, 18, 0)},
        {at(2026, 10, 24, 19, 0), at(2026, 10, 25, 18, 0)},
    };
    for (const Case &c : cases) {
        const QDateTime got = nextSixPm(c.now);
        EXPECT_EQ(got, c.sixPm) << c.now.toString(Qt::ISODate).toStdString();
        // Comparing two QDateTime values compares instants. This line checks the wall time in the
        // zone as well, which is what people on shift go by.
        EXPECT_EQ(got.toTimeZone(berlin).time(), QTime(18, 0)) << c.now.toString(Qt::ISODate).toStdString();
    }
    // Across the change the end of shift is 23 and 25 hours away, not 24.
    EXPECT_EQ(at(2026, 3, 28, 18, 0).secsTo(nextSixPm(at(2026, 3, 28, 18, 0))), 23 * 3600);
    // The start is itself 18:00, so the next day's 18:00 is taken. In autumn one hour of that
    // night runs twice, so 25 hours or 90000 seconds pass.
    EXPECT_EQ(at(2026, 10, 24, 18, 0).secsTo(nextSixPm(at(2026, 10, 24, 18, 0))), 25 * 3600);
}

TEST(QuietOptions, BothSheetsOfferTheSameFourTimes)
{
    // Thirty seconds before six, so the last option ends sooner than the first. The order of the
    // options is fixed and not sorted by their end.
    const QDateTime now = at(2026, 6, 10, 17, 59, 30);
    for (const QList<QuietOption> &options : {alarmMuteDurations(now), shelveOptions(now)}) {
        ASSERT_EQ(options.size(), 4);
        EXPECT_EQ(options[0].label, u"1 hour"_s);
        EXPECT_EQ(options[1].label, u"4 hours"_s);
        EXPECT_EQ(options[2].label, u"8 hours"_s);
        EXPECT_EQ(options[3].label, u"Until end of shift"_s);
        EXPECT_EQ(options[0].until, now.addSecs(3600));
        EXPECT_EQ(options[1].until, now.addSecs(4 * 3600));
        EXPECT_EQ(options[2].until, now.addSecs(8 * 3600));
        EXPECT_EQ(options[3].until, at(2026, 6, 10, 18, 0));
    }
}

TEST(QuietOptions, CustomTimeIsTodayOnlyWhenLater)
{
    const QDateTime now = at(2026, 6, 10, 10, 15, 30);
    // One hour ahead with the seconds dropped: 10:15:30 becomes 11:15.
    EXPECT_EQ(customShelveInitialTime(now), QTime(11, 15));
    // The picked time means 10:15:00, which at 10:15:30 is already past, so it moves to the next
    // day. Without this the shelve would end before it began.
    EXPECT_EQ(customShelveUntil(now, QTime(10, 15)), at(2026, 6, 11, 10, 15)) << "the current minute: tomorrow";
    EXPECT_EQ(customShelveUntil(now, QTime(10, 16)), at(2026, 6, 10, 10, 16)) << "a minute later: today";
    EXPECT_EQ(customShelveUntil(at(2026, 6, 10, 10, 15), QTime(10, 15)), at(2026, 6, 11, 10, 15))
        << "equal to now, to the second";
    EXPECT_EQ(customShelveUntil(now, QTime(9, 0)), at(2026, 6, 11, 9, 0));
    // Tomorrow across the clock change keeps the picked time.
    EXPECT_EQ(customShelveUntil(at(2026, 3, 28, 20, 0), QTime(19, 0)), at(2026, 3, 29, 19, 0));
    // The suggestion wraps past midnight to 00:30. As a picked time that is earlier than 23:30, so
    // it falls on the next day.
    EXPECT_EQ(customShelveInitialTime(at(2026, 6, 10, 23, 30)), QTime(0, 30));
}

TEST(QuietMute, ChoiceAndUnmuteFollowTheLabels)
{
    Alert plain;
    plain.alertname = u"High turbidity"_s;
    plain.labels = {{u"alertname"_s, u"High turbidity"_s}};
    // A copy of the first alert with equipment added, so both share the rule name and differ in
    // that one label.
    Alert pump = plain;
    pump.labels.insert(u"equipment"_s, u"Pump P2"_s);
    // Has no labels at all, only the alertname field, which is what the rule target falls back to.
    Alert unnamed;
    unnamed.alertname = u"Chlorine low"_s;
    const QDateTime until = at(2026, 6, 10, 18, 0);

    struct Case {
        const char *name;
        Alert alert;
        AlertMuteScope asked;
        AlertMuteScope scope;
        QString target;
    };
    // The scope asked for is kept only if the alert can support it. With no equipment label, an
    // equipment mute turns into one for the rule, so the target is never an empty name.
    const Case cases[] = {
        {"no equipment: the rule", plain, AlertMuteScope::rule, AlertMuteScope::rule, u"High turbidity"_s},
        {"no equipment, equipment asked", plain, AlertMuteScope::equipment, AlertMuteScope::rule,
         u"High turbidity"_s},
        {"equipment, rule asked", pump, AlertMuteScope::rule, AlertMuteScope::rule, u"High turbidity"_s},
        {"equipment scope", pump, AlertMuteScope::equipment, AlertMuteScope::equipment, u"Pump P2"_s},
        {"no alertname label", unnamed, AlertMuteScope::rule, AlertMuteScope::rule, u"Chlorine low"_s},
    };
    for (const Case &c : cases) {
        const AlertMuteChoice choice = muteChoiceFor(c.alert, c.asked, until);
        EXPECT_EQ(choice.scope, c.scope) << c.name;
        EXPECT_EQ(choice.target, c.target) << c.name;
        EXPECT_EQ(choice.until, until) << c.name;
    }

    // An equipment mute marks every alarm of that equipment as mine.
    Alert other = pump;
    // Inserting under an existing key replaces its value. This alert now shares only its equipment
    // with the pump alert, so a match has to come from that.
    other.labels.insert(u"alertname"_s, u"Pump vibration"_s);
    const AlertMuteChoice equipment = muteChoiceFor(pump, AlertMuteScope::equipment, until);
    // The key is made from the scope and target of the choice itself, so this also checks that
    // what muting stores is what isMutedForMe looks for.
    const QSet<QString> mine{alertMuteKey(equipment.scope, equipment.target)};
    EXPECT_TRUE(isMutedForMe(other, mine));
    EXPECT_FALSE(isMutedForMe(plain, mine));

    const QSet<QString> both{alertMuteKey(AlertMuteScope::rule, u"High turbidity"_s),
                             alertMuteKey(AlertMuteScope::equipment, u"Pump P2"_s)};
    const QList<std::pair<AlertMuteScope, QString>> all{{AlertMuteScope::rule, u"High turbidity"_s},
                                                        {AlertMuteScope::equipment, u"Pump P2"_s}};
    // One alert can be muted by its rule and by its equipment at once, and undoing needs a request
    // for each. The rule comes first, whatever the order in the set.
    EXPECT_EQ(unmuteRequests(pump, both), all);
    EXPECT_TRUE(unmuteRequests(pump, {}).isEmpty());
    // Muted keys of other rules give no request: "Chlorine low" is not among them and the alert
    // has no equipment.
    EXPECT_TRUE(unmuteRequests(unnamed, both).isEmpty());
}

TEST(QuietTexts, FailuresShowTheirOwnMessageOnlyWhenTheyHaveOne)
{
    // The generic parameter keeps each exception's own type. A parameter of the base type would
    // cut it down, and the texts could no longer tell the failures apart.
    const auto err = [](auto e) { return std::make_exception_ptr(e); };
    const QString refusal = u"You're viewing as Ana — actions are off while viewing as someone."_s;
    const std::exception_ptr readOnly = err(ActingReadOnlyException(refusal));
    // The same exception type as the next one. Only the reason differs, and it decides whether the
    // message itself is shown.
    const std::exception_ptr serverReadOnly = err(AuthException(u"Viewing only"_s, AuthFailureReason::actingReadOnly));
    const std::exception_ptr forbidden = err(AuthException(u"Forbidden"_s, AuthFailureReason::unauthorized));
    const std::exception_ptr conflict = err(ConflictException(u"That has already changed."_s));
    const std::exception_ptr other = err(std::runtime_error("boom"));

    EXPECT_EQ(muteErrorText(readOnly), refusal);
    EXPECT_EQ(muteErrorText(serverReadOnly), u"Viewing only"_s);
    // A conflict shows its own message on the mute sheet, but the shelve sheet below answers the
    // same exception with its general text.
    EXPECT_EQ(muteErrorText(conflict), u"That has already changed."_s);
    EXPECT_EQ(muteErrorText(forbidden), u"Couldn't update your mute. Try again."_s);
    EXPECT_EQ(muteErrorText(other), u"Couldn't update your mute. Try again."_s);

    // The second argument is the text to fall back on, so shelving and un-shelving share one
    // function. A read-only refusal takes precedence over it.
    EXPECT_EQ(shelveErrorText(readOnly, quiettexts::shelveFailed()), refusal);
    EXPECT_EQ(shelveErrorText(serverReadOnly, quiettexts::unshelveFailed()), u"Viewing only"_s);
    EXPECT_EQ(shelveErrorText(conflict, quiettexts::shelveFailed()),
              u"Couldn't shelve this alarm. You may not have permission."_s);
    EXPECT_EQ(shelveErrorText(other, quiettexts::unshelveFailed()),
              u"Couldn't un-shelve this alarm. You may not have permission."_s);

    EXPECT_EQ(quiettexts::shelveText(u"High turbidity"_s),
              u"Mutes \"High turbidity\" for the chosen window. The alarm keeps firing — this only quiets the noise."_s);
    EXPECT_EQ(quiettexts::allOf(u"Pump P2"_s), u"All Pump P2"_s);
}

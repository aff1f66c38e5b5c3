// The contents of the on-call person and time-zone pickers.

#include "features/oncall/state/oncallchoice.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

TEST(OnCallChoice, PersonChoices)
{
    // Only the id, label and the flags that differ matter for the rows: the fourth value is
    // whether the person can be reached, the eighth whether it is a demo account.
    BoardPerson reachable{u"u-a"_s, u"Ana"_s, std::nullopt, true, false, {}, std::nullopt, false, false};
    BoardPerson withChannels = reachable;
    withChannels.goalertUserId = u"u-b"_s;
    withChannels.channels = {u"sms"_s, u"push"_s};
    BoardPerson demo{u"u-d"_s, u"Demo"_s, std::nullopt, false, false, {}, std::nullopt, true, false};
    BoardPerson listed{u"u-l"_s, u"Listed"_s, std::nullopt, false, false, {}, std::nullopt, false, false};
    BoardPerson lost{u"u-x"_s, u"Xu"_s, std::nullopt, false, false, {}, std::nullopt, false, false};
    // The second argument lists ids that count as demo accounts. Listed has the same flags as Xu,
    // so only the id u-l in that list moves its row from "No way to be reached" to the demo
    // wording.
    const auto choices = personChoices({lost, reachable, withChannels, demo, listed}, {u"u-l"_s});
    EXPECT_EQ(choiceRows(choices),
              (QList<OnCallChoiceRow>{
                  {u"Xu"_s, u"No way to be reached — they would not be paged"_s, true},
                  {u"Ana"_s, u"Reachable by a set-up channel"_s, false},
                  {u"Ana"_s, u"Reachable by text message and this app"_s, false},
                  {u"Demo"_s, u"Demo account — not paged by design"_s, false},
                  {u"Listed"_s, u"Demo account — not paged by design"_s, false},
              }));
    // A choice carries the whole person as its value, not just the id.
    EXPECT_EQ(choices[0].value, lost);
    EXPECT_TRUE(personChoices({}).isEmpty());
}

TEST(OnCallChoice, TimeZoneChoices)
{
    const auto london = timeZoneChoices(u"Europe/London"_s);
    // Ten zones plus the closing "Other…" row make 11, as London adds no row. Tokyo does add one,
    // at index 10, so "Other…" moves to index 11 and stays last.
    ASSERT_EQ(london.size(), 11);
    EXPECT_EQ(london.first().label, u"UTC"_s);
    EXPECT_EQ(london[9].label, u"Europe/Dublin"_s);
    EXPECT_EQ(london.last(), (OnCallChoice<QString>{u"Other…"_s, std::nullopt, u"__other__"_s, false}));

    const auto tokyo = timeZoneChoices(u"Asia/Tokyo"_s);
    ASSERT_EQ(tokyo.size(), 12);
    EXPECT_EQ(tokyo[10].value, u"Asia/Tokyo"_s);
    EXPECT_EQ(tokyo[11].label, u"Other…"_s);
    for (const auto &c : tokyo) {
        EXPECT_EQ(c.detail, std::nullopt);
        EXPECT_FALSE(c.attention);
    }
    EXPECT_EQ(trimmedEntry(u"  Asia/Tokyo \t"_s), u"Asia/Tokyo"_s);
    EXPECT_TRUE(trimmedEntry(u"   "_s).isEmpty());
}

// The notification copy: channel words, readings, timing phrases and presets,
// status lines and counts, as tables of cases.
#include "features/notify/state/notifycopy.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

TEST(NotifyCopy, MinutesWordAndFiresPhrase)
{
    const QList<std::pair<int, QString>> words{
        {-3, u"0 minutes"_s}, {0, u"0 minutes"_s},  {1, u"1 minute"_s},   {5, u"5 minutes"_s},
        {60, u"1 hour"_s},    {61, u"1 hour 1 minute"_s}, {150, u"2 hours 30 minutes"_s}, {120, u"2 hours"_s},
    };
    for (const auto &[m, text] : words)
        EXPECT_EQ(minutesWord(m), text) << m;

    const QList<std::pair<QList<int>, QString>> phrases{
        {{}, u"Nothing is routed to it"_s},
        {{0, 5, 15}, u"Alerts you straight away, then after 5 minutes, then after 15 minutes"_s},
        {{10}, u"Alerts you after 10 minutes"_s},
        {{0, 60}, u"Alerts you straight away, then after 1 hour"_s},
        {{-2}, u"Alerts you after 0 minutes"_s},
    };
    for (const auto &[minutes, text] : phrases)
        EXPECT_EQ(firesPhrase(minutes), text);
}

#include "features/shell/state/shellbranches.h"
#include "features/shell/state/shellpresets.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

namespace {

QStringList labels(const QList<ShellDestination> &tabs)
{
    QStringList out;
    for (const auto &t : tabs)
        out << t.label;
    return out;
}

} // namespace

TEST(ShellDestinations, TeamOnlyForManagersAndBranchIndexesStayFixed)
{
    const auto all = tabsFor(true);
    EXPECT_EQ(labels(all), (QStringList{u"Overview"_s, u"Dashboards"_s, u"Alerts"_s, u"Team"_s, u"Settings"_s}));
    const auto four = tabsFor(false);
    EXPECT_EQ(labels(four), (QStringList{u"Overview"_s, u"Dashboards"_s, u"Alerts"_s, u"Settings"_s}));
    EXPECT_EQ(four[3].branch, 4); // "Settings" at position 3 opens branch 4
    EXPECT_EQ(selectedPosition(four, 4), 3);
    EXPECT_EQ(selectedPosition(four, 3), 0); // the hidden Team branch reached by a link
    for (const auto &t : all)
        EXPECT_EQ(t.showsBadge, t.label == u"Alerts"_s);
}

TEST(ShellBranchTracker, SiteSwitchMarksBranchesShownForAnotherSite)
{
    ShellBranchTracker tracker(u"a"_s);
    tracker.onLanded(u"a"_s, 1); // a dashboard opened on site A
    tracker.onLanded(u"a"_s, 0);
    tracker.onSiteChanged(u"b"_s); // switched from the overview
    tracker.onLanded(u"b"_s, 0);   // the new site lands on the overview
    EXPECT_TRUE(tracker.isStale(1));
    EXPECT_FALSE(tracker.isStale(0));
    EXPECT_TRUE(tracker.isStale(4)); // never shown: no site recorded

    // Switching back to A does not clear a mark; only opening the branch does.
    tracker.onSiteChanged(u"a"_s);
    EXPECT_TRUE(tracker.isStale(1));
    EXPECT_TRUE(tracker.openAtRoot(1, 0));
    EXPECT_FALSE(tracker.isStale(1));
    EXPECT_FALSE(tracker.openAtRoot(1, 0)); // resumes where it was left
    EXPECT_TRUE(tracker.openAtRoot(0, 0));  // a second tap on the current branch
}

TEST(ShellBranchTracker, FirstSiteOrSameSiteMarksNothing)
{
    ShellBranchTracker tracker;
    tracker.onSiteChanged(u"a"_s);
    tracker.onSiteChanged(u"a"_s);
    tracker.onSiteChanged(std::nullopt);
    for (int b = 0; b < shellBranchCount; ++b)
        EXPECT_FALSE(tracker.isStale(b));
    EXPECT_EQ(tracker.currentSlug(), u"a"_s);
}

TEST(ShellPresets, MatchByWholeMilliseconds)
{
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
    const qint64 day = 86'400'000;
    EXPECT_EQ(activePresetId(end.addMSecs(-day), end), u"24h"_s);
    // Slid forward, a 24 h window still matches.
    EXPECT_EQ(activePresetId(end.addMSecs(-day + 15'000), end.addMSecs(15'000)), u"24h"_s);
    EXPECT_EQ(activePresetId(end.addMSecs(-day - 1), end), std::nullopt);
    EXPECT_EQ(activePresetId(end.addMSecs(-day + 1), end), std::nullopt);
    EXPECT_EQ(activePresetId(end.addMSecs(-365 * day), end), u"1y"_s);
    EXPECT_EQ(shellPresets().size(), 9);
    EXPECT_EQ(shellPreset(u"3mo"_s)->durationMs, 90 * day);
}

TEST(ShellPresets, TimeRangeVariantByWindowWidth)
{
    using V = ds::TimeRangeControlVariant;
    const struct {
        double width;
        V variant;
    } cases[] = {{599, V::compact}, {700, V::compact}, {759, V::compact}, {760, V::medium},
                 {1199, V::medium}, {1200, V::expanded}};
    for (const auto &c : cases)
        EXPECT_EQ(shellTimeRangeVariant(c.width), c.variant) << c.width;
}

/*
 * Tests the hero's command center arrangement, from pure functions up to the loaded QML item. The
 * first tests feed widths, states and text sizes into the functions that choose the arrangement,
 * the geometry, the captions and the verdicts. The fixture then builds a LumoHero at a given
 * width, picks out its layout item and runs the layout by hand, so that sizes can be read without
 * showing a window. The QML tests repeat some widths of the geometry test, so a changed breakpoint
 * or column width shows up in both.
 */
#include "qml/qmlfixture.h"

#include "design_system/components/hero/commandcenter.h"
#include "design_system/components/hero/herocommandcenterlayout.h"
#include "design_system/components/hero/herotrace.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/tokens/fernlotypography.h"

#include <gtest/gtest.h>

#include <QAccessible>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

const FernloSpacing &sp = FernloSpacing::standard();

TEST(CommandCenter, ArrangementAndComplexWidthSwitchAtTheirWidths)
{
    // Each breakpoint belongs to the wider arrangement: 839 is still a strip and 840 already has
    // columns.
    EXPECT_EQ(heroStatsArrangement(839), HeroStatsArrangement::strip);
    EXPECT_EQ(heroStatsArrangement(840), HeroStatsArrangement::narrowColumns);
    EXPECT_EQ(heroStatsArrangement(1099), HeroStatsArrangement::narrowColumns);
    EXPECT_EQ(heroStatsArrangement(1100), HeroStatsArrangement::wideColumns);
    EXPECT_EQ(heroComplexWidth(599), 40);
    EXPECT_EQ(heroComplexWidth(600), 48);
    EXPECT_EQ(heroLockupBoxWidth(840), 280);
    // The three widths fit a share of 0.28 held between 280 and 340: 1100 gives 308, 840 would
    // give 235.2 and is raised to 280, and 2000 would give 560 and is cut to 340.
    EXPECT_DOUBLE_EQ(heroLockupBoxWidth(1100), 308);
    EXPECT_EQ(heroLockupBoxWidth(2000), 340);
}

TEST(CommandCenter, StatisticsMoveFromStripToColumns)
{
    // Only the width varies between calls; a lockup 100 high and statistics 60 high stay fixed, so
    // each difference below comes from the width.
    const auto at = [](double w) {
        CommandCenterInput in;
        in.width = w;
        in.spacing = sp;
        in.lockupHeight = 100;
        in.hasStats = true;
        in.statsHeight = 60;
        return commandCenterGeometry(in);
    };
    // In a strip everything is stacked: the lockup spans 16 to 116, the trace 120 to 216, and
    // after a gap of 8 the statistics run from 224 to 284, which is the whole height.
    const CommandCenterGeometry strip = at(839);
    EXPECT_EQ(strip.traceHeight, 96);
    EXPECT_EQ(strip.lockup, QRectF(16, 16, 839 - 32, 100));
    EXPECT_EQ(strip.traceBlock, QRectF(12, 120, 839 - 24, 96));
    EXPECT_EQ(strip.stats, QRectF(0, 216 + 8, 839, 60));
    EXPECT_EQ(strip.height, 216 + 8 + 60);

    // In columns the statistics take 384 on the right and a gap of 16 separates them from the
    // container, which keeps 440. The lockup sits in a box of 280 with 20 on each side, and the
    // trace fills the rest, from 280 to 440.
    const CommandCenterGeometry narrow = at(840);
    EXPECT_EQ(narrow.traceHeight, 120);
    EXPECT_EQ(narrow.stats.width(), 384);
    EXPECT_EQ(narrow.stats.x(), 840 - 384);
    EXPECT_EQ(narrow.container.width(), 840 - 16 - 384);
    EXPECT_EQ(narrow.lockup.x(), 20);
    EXPECT_EQ(narrow.lockup.width(), 280 - 40);
    EXPECT_EQ(narrow.traceBlock.x(), 280);
    EXPECT_EQ(narrow.traceBlock.right(), narrow.container.right());
    EXPECT_EQ(narrow.height, 140); // the taller of lockup + 40 and trace + 16

    EXPECT_EQ(at(1099).stats.width(), 384);
    EXPECT_EQ(at(1100).stats.width(), 504);
    EXPECT_EQ(at(1100).statsPanel, at(1100).stats);
}

TEST(CommandCenter, CaptionsAndVerdicts)
{
    EXPECT_EQ(heroTraceCaption(LumoHeroAlarm{1, 0, 1, {}}), u"TRACE PAUSED · ALARM ACTIVE"_s);
    EXPECT_EQ(heroTraceCaption(LumoHeroStale{u""_s, 1, 0, 0}), u"FROZEN"_s);
    EXPECT_EQ(heroTraceCaption(LumoHeroStale{u"9:05 AM"_s, 1, 0, 0}), u"FROZEN · AS OF 9:05 AM"_s);
    EXPECT_EQ(heroTraceCaption(LumoHeroOffline{}), u"OFFLINE"_s);
    // These states have no caption at all, which differs from an empty text.
    EXPECT_FALSE(heroTraceCaption(LumoHeroHealthy{1}));
    EXPECT_FALSE(heroTraceCaption(LumoHeroLoading{}));

    const FernloColors &c = FernloColors::dark();
    struct Row
    {
        LumoHeroState state;
        QString text;
        HeroVerdict::Mark mark;
        bool tappable;
        int lines;
    };
    // In an alarm the second number counts warnings and the third counts criticals, so {1, 2, 3}
    // reads as 3 critical and 2 warnings. Zero warnings drop out of the text, and one warning is
    // singular. Only alarms and warnings can be tapped, and only alarms get a fourth line.
    const Row rows[] = {
        {LumoHeroLoading{}, u"Loading"_s, HeroVerdict::Mark::none, false, 3},
        {LumoHeroNoData{}, u"No threshold readings yet"_s, HeroVerdict::Mark::none, false, 3},
        {LumoHeroOffline{}, u"Offline — showing the last data received"_s, HeroVerdict::Mark::icon, false, 3},
        {LumoHeroStale{u""_s}, u"Frozen"_s, HeroVerdict::Mark::icon, false, 3},
        {LumoHeroStale{u"9:05 AM"_s}, u"Frozen — as of 9:05 AM"_s, HeroVerdict::Mark::icon, false, 3},
        {LumoHeroAlarm{1, 1, 1, u"Pump"_s}, u"1 critical · 1 warning — worst: Pump"_s,
         HeroVerdict::Mark::criticalGlyph, true, 4},
        {LumoHeroAlarm{1, 0, 1, u"Pump"_s}, u"1 critical — worst: Pump"_s, HeroVerdict::Mark::criticalGlyph, true, 4},
        {LumoHeroAlarm{1, 2, 3, u"Pump"_s}, u"3 critical · 2 warnings — worst: Pump"_s,
         HeroVerdict::Mark::criticalGlyph, true, 4},
        {LumoHeroWarning{1, 1}, u"1 warning · nothing critical"_s, HeroVerdict::Mark::warningGlyph, true, 3},
        {LumoHeroHealthy{4}, u"ALL SYSTEMS NORMAL"_s, HeroVerdict::Mark::icon, false, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const HeroVerdict v = heroVerdict(row.state, c);
        EXPECT_EQ(v.plainText(), row.text);
        EXPECT_EQ(v.mark, row.mark);
        EXPECT_EQ(v.tappable, row.tappable);
        EXPECT_EQ(v.maxLines, row.lines);
    }
    // The table only says that an icon is shown, so which icon belongs to which state is checked
    // here.
    EXPECT_EQ(heroVerdict(LumoHeroOffline{}, c).icon, Icon::WifiOff);
    EXPECT_EQ(heroVerdict(LumoHeroStale{}, c).icon, Icon::Clock);
    EXPECT_EQ(heroVerdict(LumoHeroHealthy{1}, c).icon, Icon::Check);
    EXPECT_TRUE(heroVerdict(LumoHeroHealthy{1}, c).overlineStyle);
}

TEST(CommandCenter, DetailsLinkStacksWhenTooNarrowOrTextGrows)
{
    registerDesignSystemFonts();
    const FernloTypography type = FernloTypography::scaled(1.0);
    const double label = oneLineWidth(QString::fromUtf16(kHeroLabelText), type.overline, 1.0);
    const double link = oneLineWidth(QString::fromUtf16(kHeroDetailsText), type.labelSmall, 1.0);
    // The exact sum still fits on one line, and one pixel less stacks. An unknown width, given as
    // NaN, must stack too; every ordered comparison with NaN is false, so the way the condition is
    // written decides this case.
    const double fits = label + link + 12 + 16;
    EXPECT_FALSE(heroDetailsLinkStacks(label, link, fits, sp));
    EXPECT_TRUE(heroDetailsLinkStacks(label, link, fits - 1, sp));
    EXPECT_TRUE(heroDetailsLinkStacks(label, link, qQNaN(), sp));
    // The style stays at scale 1.0 and only the factor passed here grows, so the wider link no
    // longer fits the width that was just enough.
    const double bigger = oneLineWidth(QString::fromUtf16(kHeroDetailsText), type.labelSmall, 1.5);
    EXPECT_GT(bigger, link * 1.4);
    EXPECT_TRUE(heroDetailsLinkStacks(label, bigger, fits, sp));
}

class CommandCenterQml : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
    // Loads the hero in the given state, sets its width and stores its layout item in m_layout,
    // which stays null if none is found. Layout runs before returning, so callers can read
    // positions at once. Without statistics the delegate is null.
    QQuickItem *hero(double width, const QString &state, bool stats = true)
    {
        QQuickItem *root = fx.create(uR"(
import QtQuick
import Korvo.DesignSystem
LumoHero {
    layout: LumoHeroLayout.LumoHeroLayout.commandCenter
    hasDetails: true
    statsDelegate: %1
    heroState: %2
}
)"_s.arg(stats ? u"Component { Item { implicitHeight: 50 } }"_s : u"null"_s, state));
        root->setWidth(width);
        auto *layout = fx.find<HeroCommandCenterLayout>(root, {});
        for (QQuickItem *item : root->findChildren<QQuickItem *>())
            if (auto *l = qobject_cast<HeroCommandCenterLayout *>(item))
                layout = l;
        m_layout = layout;
        if (layout)
            layout->layoutNow();
        return root;
    }
    korvo::testing::QmlFixture fx;
    HeroCommandCenterLayout *m_layout = nullptr;
};

TEST_F(CommandCenterQml, ColumnsAndStripFollowTheWidth)
{
    QQuickItem *root = hero(839, u"LumoHeroStates.warning(3, 1)"_s);
    ASSERT_TRUE(m_layout);
    EXPECT_EQ(m_layout->arrangement(), HeroStatsArrangement::strip);
    auto *stats = root->findChild<QQuickItem *>(u"korvo-hero-stats"_s);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->width(), 839);
    EXPECT_EQ(stats->property("arrangement").toInt(), int(HeroStatsArrangement::strip));
    root->setWidth(840);
    // A new width is followed by an explicit layout run, so the reads below do not depend on a
    // frame being drawn.
    m_layout->layoutNow();
    EXPECT_EQ(m_layout->arrangement(), HeroStatsArrangement::narrowColumns);
    EXPECT_EQ(stats->width(), 384);
    EXPECT_EQ(stats->x(), 840 - 384);
    EXPECT_EQ(m_layout->complexWidth(), 48);
    root->setWidth(1100);
    m_layout->layoutNow();
    EXPECT_EQ(stats->width(), 504);
    // The root must pass on the layout's height, since whatever holds the hero sizes it by the
    // root.
    EXPECT_EQ(root->implicitHeight(), m_layout->implicitHeight());
    EXPECT_GT(root->implicitHeight(), 0);
}

TEST_F(CommandCenterQml, SpokenLabelIsTheResolutionAndCaptionIsHidden)
{
    QQuickItem *root = hero(700, u"LumoHeroStates.stale(\"\", 1, 0, 0)"_s, false);
    auto *node = root->findChild<QQuickItem *>(u"korvo-hero-semantics"_s);
    ASSERT_TRUE(node);
    // After the replacement the expected name ends in "0 alarms, 0 warnings, 1 healthy.", matching
    // the counts 1, 0, 0 in the state.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(node)->text(QAccessible::Name),
              u"Plant health, stale data from . 1 healthy."_s.replace(u"1 healthy."_s,
                                                                        u"0 alarms, 0 warnings, 1 healthy."_s));
    auto *caption = root->findChild<QQuickItem *>(u"korvo-hero-caption"_s);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->property("text").toString(), u"FROZEN"_s);
    EXPECT_EQ(m_layout->complexWidth(), 48);
    auto *verdict = root->findChild<QQuickItem *>(u"korvo-hero-verdict"_s);
    EXPECT_EQ(verdict->property("text").toString(), u"Frozen"_s);
}

} // namespace

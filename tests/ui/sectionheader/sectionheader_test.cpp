// The overview's section header: its spoken label, the count pill by tone,
// and the note that compact windows leave out.
#include "ui/sectionheader/counttone.h"

#include "design_system/theme/korvoformfactor.h"
#include "qml/qmlfixture.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

// The title is spoken in sentence case and the count follows after a comma. A count of 0 is still
// spoken; a missing count leaves out the comma as well.
TEST(SectionHeader, SpokenLabelAndNote)
{
    EXPECT_EQ(overviewSectionSemanticLabel(u"SYSTEM GROUPS"_s, 4), u"System groups, 4"_s);
    EXPECT_EQ(overviewSectionSemanticLabel(u"COMMANDS"_s, std::nullopt), u"Commands"_s);
    EXPECT_EQ(overviewSectionSemanticLabel(u"TRENDS"_s, 0), u"Trends, 0"_s);
    EXPECT_EQ(overviewSectionSemanticLabel(QString(), std::nullopt), QString());
    // The note needs both a text and a window wider than compact: an empty note stays hidden even
    // in a large one.
    EXPECT_FALSE(overviewSectionNoteShown(u"Verification needed"_s, int(ds::KorvoFormFactor::compact)));
    EXPECT_TRUE(overviewSectionNoteShown(u"Verification needed"_s, int(ds::KorvoFormFactor::medium)));
    EXPECT_FALSE(overviewSectionNoteShown(QString(), int(ds::KorvoFormFactor::large)));
}

TEST(SectionHeader, PillAndNoteInAWindow)
{
    // The two headers differ in what they are given: "counted" has a count, a note and form factor
    // 1, while "bare" has no count and form factor 0, so its note is hidden although it has a
    // text.
    korvo::testing::QmlFixture qml({.appFonts = true, .reduceMotion = true});
    QQuickItem *root = qml.create(uR"(import QtQuick
import Korvo.DesignSystem
import Korvo.SectionHeader
Column {
    width: 500
    OverviewSectionHeader { objectName: "counted"; width: 500; title: "ALARMS"; formFactor: 1; count: 12
                            tone: CountTone.CountTone.critical; note: "2 unacknowledged" }
    OverviewSectionHeader { objectName: "bare"; width: 500; title: "COMMANDS"; formFactor: 0; note: "Verification needed" }
})"_s);
    ASSERT_TRUE(root);
    QQuickItem *counted = qml.item(u"counted"_s);
    QQuickItem *bare = qml.item(u"bare"_s);
    EXPECT_EQ(counted->property("semanticLabel").toString(), u"Alarms, 12"_s);
    QQuickItem *pill = korvo::testing::QmlFixture::itemIn(counted, u"section-count-pill"_s);
    ASSERT_TRUE(pill);
    // isVisible() tells the effective visibility, so the items around the pill have to be visible
    // too.
    EXPECT_TRUE(pill->isVisible());
    // A lower bound, since the exact width depends on how the font draws the digits.
    EXPECT_GE(pill->width(), 20);
    EXPECT_EQ(korvo::testing::QmlFixture::itemIn(pill, u"section-count-pill-text"_s)->property("text").toString(), u"12"_s);
    EXPECT_TRUE(korvo::testing::QmlFixture::itemIn(counted, u"section-header-note"_s)->isVisible());

    EXPECT_EQ(bare->property("semanticLabel").toString(), u"Commands"_s);
    // Without a count the pill is still there as an item, but hidden.
    EXPECT_FALSE(korvo::testing::QmlFixture::itemIn(bare, u"section-count-pill"_s)->isVisible());
    // Compact windows leave the note out.
    EXPECT_FALSE(korvo::testing::QmlFixture::itemIn(bare, u"section-header-note"_s)->isVisible());
}

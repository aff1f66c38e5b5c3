/*
 * Loads the composite equipment card from QML and checks which parts appear, how status pills are
 * emphasised and what the spoken label says. compositeCard() builds a card from a shared template
 * plus the properties of one test, and QmlFixture::itemIn() then finds its parts by object name.
 * The pills are found by their properties instead, through a walk over the whole item tree.
 */
#include "qml/qmlfixture.h"

#include "design_system/theme/fernlo.h"
#include "design_system/tokens/fernlocolors.h"

#include <gtest/gtest.h>

#include <QList>
#include <QQuickItem>

using namespace Qt::StringLiterals;
using namespace korvo::ds;
using korvo::testing::QmlFixture;

namespace {

// Adds the item before its children, and siblings in childItems() order. The pill test relies on
// this order to tell Mode from Mode B.
void compositeCollect(QQuickItem *item, QList<QQuickItem *> &out)
{
    out << item;
    for (QQuickItem *child : item->childItems())
        compositeCollect(child, out);
}

// Puts the extra text in place of %1, as further properties of the card. Returns null when the
// scene gives no root, so callers assert the card first.
QQuickItem *compositeCard(QmlFixture &f, const QString &extra)
{
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    CompositeEquipmentCard {
        objectName: "card"
        width: 320
        title: "Chiller 1"
        %1
    }
})"_s.arg(extra));
    return root ? QmlFixture::itemIn(root, u"card"_s) : nullptr;
}

TEST(CompositeEquipmentCard, HeadlineWithoutDataAndNoOtherReadings)
{
    QmlFixture f;
    QQuickItem *card = compositeCard(f, u"headline: ({label: \"Outlet temp\", valueText: \"—\", hasData: false})"_s);
    ASSERT_TRUE(card);
    EXPECT_FALSE(QmlFixture::itemIn(card, u"composite-card-readings"_s, true));
    auto *value = QmlFixture::itemIn(card, u"composite-card-headline-value"_s, true);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->property("text").toString(), u"—"_s);
    EXPECT_EQ(value->property("color").value<QColor>(), FernloColors::dark().neutral);
    // The label says "no data" where the picture shows a dash.
    EXPECT_EQ(card->property("semanticLabel").toString(), u"Chiller 1, Outlet temp: no data"_s);
    // Healthy roll-up: a dot and no word.
    EXPECT_TRUE(QmlFixture::itemIn(card, u"composite-card-rollup-dot"_s, true));
    EXPECT_FALSE(QmlFixture::itemIn(card, u"composite-card-rollup-label"_s, true));
}

TEST(CompositeEquipmentCard, StatusPillsFloodOnlyForTheCriticalColour)
{
    QmlFixture f;
    const FernloColors &c = FernloColors::dark();
    // Both readings say TRIP and differ in colour, so the emphasis can come from the colour alone.
    // %2 is used twice: the Mode reading and the roll-up share the critical colour.
    QQuickItem *card = compositeCard(
        f, uR"(headline: ({label: "Outlet temp", valueText: "82 °C", color: "%1", hasData: true})
               readings: [({label: "Mode", valueText: "TRIP", color: "%2", isStatus: true, hasData: true}),
                          ({label: "Mode B", valueText: "TRIP", color: "%3", isStatus: true, hasData: true})]
               rollupSeverity: SafetySeverity.SafetySeverity.critical
               rollupLabel: "ALARM"
               rollupColor: "%2")"_s
               .arg(c.success.name(), c.critical.name(), c.warning.name()));
    ASSERT_TRUE(card);
    QList<QQuickItem *> pills;
    QList<QQuickItem *> all;
    compositeCollect(card, all);
    for (QQuickItem *item : all) {
        // property() gives an invalid QVariant for a property the item lacks, so this skips items
        // that carry the label but have no emphasis.
        if (item->property("emphasis").isValid() && item->property("label").toString() == u"TRIP"_s)
            pills << item;
    }
    // Guards the indexing below.
    ASSERT_EQ(pills.size(), 2);
    EXPECT_EQ(pills[0]->property("emphasis").toInt(), 1); // loud
    EXPECT_EQ(pills[1]->property("emphasis").toInt(), 0); // calm
    EXPECT_TRUE(QmlFixture::itemIn(card, u"composite-card-rollup-glyph"_s, true));
    EXPECT_EQ(card->property("semanticLabel").toString(),
              u"Chiller 1, ALARM, Outlet temp: 82 °C, Mode: TRIP, Mode B: TRIP"_s);
}

TEST(CompositeEquipmentCard, AStatusHeadlineIsACompactTile)
{
    QmlFixture f;
    // isStatus is what swaps the plain headline for the tile; the two must not appear together.
    QQuickItem *card = compositeCard(
        f, u"headline: ({label: \"State\", valueText: \"Running\", color: \"green\", isStatus: true, hasData: true})"_s);
    ASSERT_TRUE(card);
    EXPECT_TRUE(QmlFixture::itemIn(card, u"composite-card-headline-tile"_s, true));
    EXPECT_FALSE(QmlFixture::itemIn(card, u"composite-card-headline"_s, true));
}

} // namespace

/*
 * Covers the compact alarm row at two levels. The AlarmRowTexts tests fill a plain struct and
 * compare the sentences, spans and details it derives for the cascade and ledger layouts. The
 * fixture tests load a QML row and check what depends on width, handlers and theme: the sparkline,
 * the acknowledge button, the tap target and the trailing block. SetUp creates the document anew
 * for each test, so a test may change the row as it likes.
 */
#include "qml/qmlfixture.h"
#include "qml/warninglog.h"

#include "design_system/components/alarms/alarmrowcompact.h"
#include "design_system/components/alarms/breachsparklineitem.h"
#include "design_system/theme/fernlo.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlProperty>

namespace korvo::ds {
namespace {

using namespace Qt::StringLiterals;

// A row with a measured value. Direction, severity and acknowledgement stay at their defaults,
// which read as above, alarm and unacknowledged, so a test sets only the fields it is about.
AlarmRowTexts alarmRowValueTexts()
{
    AlarmRowTexts t;
    t.title = u"Boiler 2"_s;
    t.valueText = u"88 °C"_s;
    t.limitText = u"80 °C"_s;
    t.age = u"12 min"_s;
    return t;
}

// A row without a value text: the sentence then speaks the detail where the value and limit would
// stand, and the limit text is not spoken.
AlarmRowTexts alarmRowSummaryTexts()
{
    AlarmRowTexts t;
    t.title = u"Chlorine analyser"_s;
    t.detail = u"Communication lost"_s;
    t.limitText = u"\u2014"_s;
    // This age is spoken as it stands, where "12 min" gets "ago" after it.
    t.age = u"Since 9:41 AM"_s;
    return t;
}

TEST(AlarmRowTexts, CascadeSentencesAndValueLine)
{
    struct Case {
        const char *name;
        AlarmRowTexts texts;
        QString sentence;
        // Empty for a row without a value; the loop then compares the sentence alone.
        QString valueSpan;
        QString limitSpan;
    };
    std::vector<Case> cases;
    // Read one after the other, the two spans give "88 °C ▲ 80 °C · 12 min", with the mark in
    // place of the spoken "above".
    cases.push_back({"above", alarmRowValueTexts(), u"Boiler 2, alarm, 88 °C above 80 °C, 12 min ago, unacknowledged"_s,
                     u"88 °C \u25B2 "_s, u"80 °C \u00B7 12 min"_s});
    AlarmRowTexts below = alarmRowValueTexts();
    below.direction = BreachDirection::below;
    below.warning = true;
    below.limitText = u"\u2014"_s; // read as given, on screen and in speech
    cases.push_back({"below, no limit", below, u"Boiler 2, warning, 88 °C below \u2014, 12 min ago, unacknowledged"_s,
                     u"88 °C \u25BC "_s, u"\u2014 \u00B7 12 min"_s});
    // At the limit the number 80 is left out in favour of the words "at limit", and the mark
    // becomes a middle dot.
    AlarmRowTexts at = alarmRowValueTexts();
    at.direction = BreachDirection::at;
    at.acknowledged = true;
    at.ackText = u"Acknowledged by Mara"_s;
    cases.push_back({"at, acknowledged", at, u"Boiler 2, alarm, 88 °C at limit, 12 min ago, acknowledged, Acknowledged by Mara"_s,
                     u"88 °C \u00B7 "_s, u"at limit \u00B7 12 min"_s});
    // Without a limit there is nothing to be above, so the direction goes from the sentence and
    // the triangle turns into a dot: "88 °C · 12 min".
    AlarmRowTexts missing = alarmRowValueTexts();
    missing.limitText.clear(); // a missing limit text reads as empty
    cases.push_back({"missing limit", missing, u"Boiler 2, alarm, 88 °C, 12 min ago, unacknowledged"_s,
                     u"88 °C \u00B7 "_s, u"12 min"_s});
    AlarmRowTexts ackedBare = alarmRowSummaryTexts();
    ackedBare.acknowledged = true;
    // A dash as attribution counts as none, so the sentence ends at "acknowledged".
    ackedBare.ackText = u"\u2014"_s;
    cases.push_back({"summary", alarmRowSummaryTexts(),
                     u"Chlorine analyser, alarm, Communication lost, Since 9:41 AM, unacknowledged"_s, {}, {}});
    cases.push_back({"summary acknowledged without attribution", ackedBare,
                     u"Chlorine analyser, alarm, Communication lost, Since 9:41 AM, acknowledged"_s, {}, {}});
    for (const Case &c : cases) {
        EXPECT_EQ(c.texts.cascadeSentence(), c.sentence) << c.name;
        if (!c.valueSpan.isEmpty()) {
            EXPECT_EQ(c.texts.cascadeValueSpan(), c.valueSpan) << c.name;
            EXPECT_EQ(c.texts.cascadeLimitSpan(), c.limitSpan) << c.name;
        }
    }
}

// Reduces the details to their labels, in order, so that a case can list them as plain strings.
// Icons are lost here and need a check of their own.
QStringList alarmRowDetailLabels(const AlarmRowTexts &t)
{
    QStringList labels;
    for (const AlarmRowStatus &s : t.ledgerDetails())
        labels << s.label;
    return labels;
}

TEST(AlarmRowTexts, LedgerSentencesAndDetails)
{
    struct Case {
        const char *name;
        AlarmRowTexts texts;
        QString sentence;
        QStringList details;
    };
    std::vector<Case> cases;
    // The ledger says "critical" where the cascade says "alarm". While acknowledging is offered,
    // the details leave out "unacknowledged", but the sentence still speaks it.
    AlarmRowTexts offered = alarmRowValueTexts();
    offered.ackOffered = true;
    cases.push_back({"critical, ack offered", offered, u"Boiler 2, critical, 88 °C above 80 °C, 12 min ago, unacknowledged"_s,
                     {u"above 80 °C"_s}});
    // A dash as limit drops out of the ledger's sentence and details, unlike in the cascade, where
    // it is read as given. The statuses come last, in the order given.
    AlarmRowTexts noLimit = alarmRowValueTexts();
    noLimit.limitText = u"\u2014"_s;
    noLimit.warning = true;
    noLimit.statuses = {{u"since 9:41 AM"_s}, {u"Muted for you"_s, 0xE05A}};
    cases.push_back({"no limit, not offered, statuses", noLimit,
                     u"Boiler 2, warning, 88 °C, 12 min ago, unacknowledged, since 9:41 AM, Muted for you"_s,
                     {u"unacknowledged"_s, u"since 9:41 AM"_s, u"Muted for you"_s}});
    AlarmRowTexts at = alarmRowValueTexts();
    at.direction = BreachDirection::at;
    at.acknowledged = true; // without attribution: neither it nor "unacknowledged"
    cases.push_back({"at, acknowledged", at, u"Boiler 2, critical, 88 °C at limit, 12 min ago, acknowledged"_s,
                     {u"at limit"_s}});
    // The info flag turns the severity word into "notice", and the attribution becomes a detail of
    // its own.
    AlarmRowTexts info = alarmRowSummaryTexts();
    info.info = true;
    info.age = u"20 min"_s;
    info.acknowledged = true;
    info.ackText = u"Mara"_s;
    cases.push_back({"info", info, u"Chlorine analyser, notice, Communication lost, 20 min ago, acknowledged, Mara"_s,
                     {u"Communication lost"_s, u"Mara"_s}});
    for (const Case &c : cases) {
        EXPECT_EQ(c.texts.ledgerSentence(), c.sentence) << c.name;
        EXPECT_EQ(alarmRowDetailLabels(c.texts), c.details) << c.name;
    }
    // The last detail is the status given with an icon, which the comparison of labels cannot see.
    EXPECT_EQ(noLimit.ledgerDetails().last().icon, 0xE05A);
}

// The width of 479 is one short of the sparkline's threshold, while the trend and the limit it
// needs are both there. Breach index 2 is the value 82, the first above the limit of 80.
constexpr auto kAlarmRowDocument = R"(import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 700; height: 400
    property int acks: 0
    property int opens: 0
    AlarmRowCompact {
        objectName: "row"
        width: 479
        title: "Boiler 2 outlet"
        valueText: "88 °C"
        limitText: "80 °C"
        age: "12 min"
        trend: [70, 75, 82, 88]
        limitValue: 80
        breachIndex: 2
        acknowledgeAction: function() { parent.acks += 1 }
    }
})";

class AlarmRowCompactTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use root and row
    // without checking them again.
    void SetUp() override
    {
        root = f.create(QString::fromUtf8(kAlarmRowDocument));
        ASSERT_NE(root, nullptr);
        row = root->findChild<AlarmRowCompactItem *>(u"row"_s);
        ASSERT_NE(row, nullptr);
        f.settle();
    }

    [[nodiscard]] QQuickItem *named(const char *name) const
    {
        return korvo::testing::QmlFixture::itemIn(row, QString::fromUtf8(name));
    }

    korvo::testing::QmlFixture f;
    QQuickItem *root = nullptr;
    AlarmRowCompactItem *row = nullptr;
};

TEST_F(AlarmRowCompactTest, CascadeSparklineFrom480WithTrendAndLimit)
{
    QQuickItem *spark = named("korvo-alarm-row-spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_FALSE(spark->isVisible());
    // The threshold is inclusive: 479 hides the sparkline and 480 shows it.
    row->setWidth(480);
    (void)f.window->grabWindow(); // lays the row out
    EXPECT_TRUE(spark->isVisible());
    EXPECT_EQ(spark->width(), 96);
    EXPECT_EQ(spark->height(), 32);
    auto *item = qobject_cast<BreachSparklineItem *>(spark);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->painter().color(), Fernlo::of(row)->colors().criticalText);
    // A single point makes no line, so it hides the sparkline even with enough width and a limit.
    row->setTrend({88});
    EXPECT_FALSE(spark->isVisible());
    // Two points restore the trend first, so that only the missing limit can account for the
    // sparkline staying hidden.
    row->setTrend({80, 88});
    row->resetLimitValue();
    EXPECT_FALSE(spark->isVisible());
}

TEST_F(AlarmRowCompactTest, AckButtonOnlyWhileUnacknowledgedAndOffered)
{
    QQuickItem *ack = named("korvo-alarm-row-ack");
    ASSERT_NE(ack, nullptr);
    EXPECT_TRUE(ack->isVisible());
    // Accessible.name is an attached property, so QQmlProperty needs the item's QML context to
    // resolve the name Accessible.
    EXPECT_EQ(QQmlProperty(ack, u"Accessible.name"_s, qmlContext(ack)).read().toString(), u"Acknowledge"_s);
    EXPECT_GE(ack->width(), 48);
    EXPECT_GE(ack->height(), 48);
    f.click(ack);
    EXPECT_EQ(root->property("acks").toInt(), 1);
    // The text column speaks the row; the button stays outside the sentence.
    QQuickItem *text = named("korvo-alarm-row-text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(QQmlProperty(text, u"Accessible.name"_s, qmlContext(text)).read().toString(),
              u"Boiler 2 outlet, alarm, 88 °C above 80 °C, 12 min ago, unacknowledged"_s);

    row->setAcknowledged(true);
    // Nothing is settled in between: the button and the glyph follow the setter at once.
    EXPECT_FALSE(ack->isVisible());
    EXPECT_FALSE(row->glyphFilled());
    row->setAcknowledged(false);
    // An invalid QVariant means no handler. The row was set back to unacknowledged before, so only
    // the missing handler can hide the button now.
    root->findChild<QObject *>(u"row"_s)->setProperty("acknowledgeAction", QVariant());
    EXPECT_FALSE(row->ackOffered());
    EXPECT_FALSE(ack->isVisible());
}

TEST_F(AlarmRowCompactTest, OpenActionMakesTheRowOneTapTarget)
{
    EXPECT_FALSE(row->canOpen());
    QQuickItem *other = f.create(uR"(import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 400; height: 200
    property int opens: 0
    AlarmRowCompact {
        objectName: "open-row"
        width: 400
        title: "Clearwell"
        detail: ""
        age: "3 min"
        limitText: "—"
        glyph: false
        openAction: function() { parent.opens += 1 }
    }
})"_s);
    ASSERT_NE(other, nullptr);
    auto *openRow = other->findChild<AlarmRowCompactItem *>(u"open-row"_s);
    ASSERT_NE(openRow, nullptr);
    EXPECT_TRUE(openRow->canOpen());
    EXPECT_GE(openRow->height(), 44);
    // The click lands on the title, a child of the row, to show that a tap on the content reaches
    // openAction.
    f.click(korvo::testing::QmlFixture::itemIn(openRow, u"korvo-alarm-row-title"_s));
    EXPECT_EQ(other->property("opens").toInt(), 1);
}

TEST_F(AlarmRowCompactTest, LedgerTrailingBlockStacksBelow420)
{
    row->setLayout(AlarmRowLayout::ledger);
    f.settle();
    const double edge = row->edgeWidth();
    // The limit of 420 applies to what is left after the edge and a further 24, so both are added
    // to get the row's width. 420 still fits side by side; 419 stacks.
    row->setWidth(420 + edge + 24);
    EXPECT_TRUE(row->trailingSideBySide());
    row->setWidth(419 + edge + 24);
    EXPECT_FALSE(row->trailingSideBySide());
    EXPECT_GE(row->height(), 44);
    EXPECT_EQ(row->pillWord(), u"CRITICAL"_s);
    row->setInfo(true);
    EXPECT_EQ(row->pillWord(), u"INFO"_s);
    EXPECT_EQ(row->fillColor(), Fernlo::of(row)->colors().info);
    EXPECT_EQ(row->severity(), SafetySeverity::info);
    // An acknowledged info row keeps its filled glyph, where the acknowledged alarm in the cascade
    // loses it.
    row->setAcknowledged(true);
    EXPECT_TRUE(row->glyphFilled());
}

TEST_F(AlarmRowCompactTest, StatusesFromQmlAndMissingTextsReadAsEmpty)
{
    // Created before the document, so that it also catches warnings from bindings evaluated during
    // creation.
    korvo::testing::WarningLog warnings;
    // Reading a key of the empty object gives undefined. The two text properties have to take that
    // as an empty text, without the warning QML gives when undefined is assigned to a plain string
    // property.
    QQuickItem *other = f.create(uR"(import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
AlarmRowCompact {
    readonly property var missing: ({})
    width: 500
    layout: AlarmRowLayout.AlarmRowLayout.ledger
    title: "Clearwell"
    valueText: "1.2 m"
    limitText: missing.limit
    ackText: missing.ack
    age: "3 min"
    statuses: [{ label: "since 9:41 AM" }, { label: "Muted for you", icon: Icon.BellOff }]
})"_s);
    ASSERT_NE(other, nullptr);
    auto *item = qobject_cast<AlarmRowCompactItem *>(other);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->limitText().isEmpty());
    ASSERT_EQ(item->statuses().size(), 2);
    // An icon of -1 marks a status that names none.
    EXPECT_EQ(item->statuses()[0], (AlarmRowStatus{u"since 9:41 AM"_s, -1}));
    EXPECT_EQ(item->statuses()[1], (AlarmRowStatus{u"Muted for you"_s, 0xE05A}));
    EXPECT_EQ(item->semanticSentence(), u"Clearwell, critical, 1.2 m, 3 min ago, unacknowledged, since 9:41 AM, Muted for you"_s);
    EXPECT_TRUE(warnings.fromQml().isEmpty()) << warnings.fromQml().join(u'\n').toStdString();
}

} // namespace
} // namespace korvo::ds

#include "rendering/panels/piechart/piechartbody.h"
#include "rendering/panels/piechart/piechartgeometry.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using Slice = PiechartBody::Slice;

Panel pieBodyPanel(const char *json)
{
    QJsonObject object = QJsonDocument::fromJson(json).object();
    for (const auto &[key, value] : {std::pair{u"type"_s, QJsonValue(u"piechart"_s)}, std::pair{u"id"_s, QJsonValue(1)},
                                     std::pair{u"title"_s, QJsonValue(u"Pie"_s)}})
        if (!object.contains(key))
            object.insert(key, value);
    object.insert(u"gridPos"_s, QJsonObject{{u"h"_s, 8}, {u"w"_s, 6}, {u"x"_s, 0}, {u"y"_s, 0}});
    return Panel::fromJson(object);
}

// A field from JSON cells: numbers, texts and nulls.
Field pieBodyField(const QString &name, FieldType type, const QJsonArray &cells)
{
    FieldValues values(type == FieldType::time);
    for (const QJsonValue cell : cells) {
        if (cell.isDouble())
            values.appendNumber(cell.toDouble());
        else if (cell.isString())
            values.appendString(cell.toString());
        else
            values.appendNull();
    }
    return Field(name, type, values);
}

KorvoGrafanaTheme pieBodyTheme() { return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark); }

QColor pieBodyPalette(qsizetype k)
{
    const QStringList &palette = pieBodyTheme().classicPalette();
    return QColor(palette.at(k % palette.size()));
}

QStringList pieBodyLabels(const QList<Slice> &slices)
{
    QStringList labels;
    for (const Slice &s : slices)
        labels.append(s.label);
    return labels;
}

TEST(PiechartSlices, CategoryRowsBecomeSlicesSkippingRowsWithoutAFiniteNumber)
{
    const Panel panel = pieBodyPanel(R"({"type":"piechart","fieldConfig":{"defaults":{"unit":"suffix:m³","decimals":0}}})");
    const DataFrame frame({pieBodyField(u"tag"_s, FieldType::string, {"Pump A", "", QJsonValue(), "Pump D", "Pump E", "Pump F"}),
                           pieBodyField(u"value"_s, FieldType::number, {12.4, 3, 4, QJsonValue(), "7", 9})},
                          u"A"_s, u"A"_s);
    const QList<Slice> slices = PiechartBody::buildSlices(panel, {frame}, pieBodyTheme());
    // Rows 3 (null value) and 4 (a text in the number column) are skipped.
    ASSERT_EQ(slices.size(), 4);
    EXPECT_EQ(pieBodyLabels(slices), (QStringList{u"Pump A"_s, u"(empty)"_s, u"(empty)"_s, u"Pump F"_s}));
    EXPECT_EQ(slices[0].value, 12.4);
    EXPECT_EQ(slices[0].text, u"12 m³"_s);
    // Skipped rows take no colour: the fourth slice has the fourth palette colour.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(slices[k].color, pieBodyPalette(k)) << k;
}

TEST(PiechartSlices, LimitCapsCategorySlicesAndPaletteWraps)
{
    QJsonArray names;
    QJsonArray values;
    for (int i = 0; i < 70; ++i) {
        names.append(u"S%1"_s.arg(i));
        values.append(i + 1);
    }
    const DataFrame frame({pieBodyField(u"name"_s, FieldType::string, names), pieBodyField(u"v"_s, FieldType::number, values)},
                          u"A"_s, u"A"_s);
    const struct {
        const char *options;
        int expected;
    } table[] = {
        {R"({})", 25},
        {R"({"reduceOptions":{"limit":2.9}})", 2},
        {R"({"reduceOptions":{"limit":0}})", 25},
        {R"({"reduceOptions":{"limit":-3}})", 25},
        {R"({"reduceOptions":{"limit":"5"}})", 25},
        {R"({"reduceOptions":{"limit":66}})", 66},
        {R"({"reduceOptions":5})", 25},
    };
    for (const auto &row : table) {
        Panel panel;
        panel.type = u"piechart"_s;
        panel.options = QJsonDocument::fromJson(row.options).object();
        const QList<Slice> slices = PiechartBody::buildSlices(panel, {frame}, pieBodyTheme());
        EXPECT_EQ(slices.size(), row.expected) << row.options;
        if (slices.size() == 66) {
            // The 65th slice takes the first palette colour again.
            EXPECT_EQ(slices[64].color, pieBodyPalette(0));
            EXPECT_EQ(slices[65].color, pieBodyPalette(1));
        }
    }
}

TEST(PiechartSlices, TheFirstFrameWithTextAndNumberGivesTheCategories)
{
    const DataFrame numbersOnly({pieBodyField(u"x"_s, FieldType::number, {1, 2})}, u"A"_s, u"A"_s);
    const DataFrame categories({pieBodyField(u"v"_s, FieldType::number, {5, 6}),
                                pieBodyField(u"n"_s, FieldType::string, {"north", "south"})},
                               u"B"_s, u"B"_s);
    const QList<Slice> slices = PiechartBody::buildSlices(Panel(), {numbersOnly, categories}, pieBodyTheme());
    EXPECT_EQ(pieBodyLabels(slices), (QStringList{u"north"_s, u"south"_s}));
}

TEST(PiechartSlices, WideDataReducesEveryNumberFieldAndIgnoresTheLimit)
{
    const Panel panel = pieBodyPanel(R"({"type":"piechart",
        "fieldConfig":{"defaults":{"unit":"suffix:m³","decimals":0},
          "overrides":[{"matcher":{"id":"byName","options":"f1"},"properties":[{"id":"displayName","value":"Filter 1"}]},
                       {"matcher":{"id":"byName","options":"f2"},"properties":[{"id":"displayName","value":""}]}]},
        "options":{"reduceOptions":{"calcs":["bogus","max"],"limit":2}}})");
    const DataFrame frame({pieBodyField(u"time"_s, FieldType::time, {1000, 2000}),
                           pieBodyField(u"f1"_s, FieldType::number, {40, 42}),
                           pieBodyField(u"f2"_s, FieldType::number, {38, 30}),
                           pieBodyField(u"f3"_s, FieldType::number, {QJsonValue(), QJsonValue()}),
                           pieBodyField(u"f4"_s, FieldType::number, {45, 44})},
                          u"A"_s, u"A"_s);
    const QList<Slice> slices = PiechartBody::buildSlices(panel, {frame}, pieBodyTheme());
    ASSERT_EQ(slices.size(), 3);  // f3 has no value
    // An empty display name is still the label.
    EXPECT_EQ(pieBodyLabels(slices), (QStringList{u"Filter 1"_s, QString(), u"f4"_s}));
    EXPECT_EQ(slices[0].value, 42);
    EXPECT_EQ(slices[0].text, u"42 m³"_s);
    EXPECT_EQ(slices[2].color, pieBodyPalette(2));
}

TEST(PiechartSlices, ReducerAndOptionsReadLeniently)
{
    const struct {
        const char *options;
        ReducerID calc;
        bool labels;
        bool legend;
        PiechartBody::LegendPosition position;
    } table[] = {
        {R"({})", ReducerID::lastNotNull, false, true, PiechartBody::LegendPosition::bottom},
        {R"({"reduceOptions":{"calcs":["avg"]},"displayLabels":["value"]})", ReducerID::mean, true, true,
         PiechartBody::LegendPosition::bottom},
        {R"({"reduceOptions":{"calcs":["nope"]},"displayLabels":[]})", ReducerID::lastNotNull, false, true,
         PiechartBody::LegendPosition::bottom},
        {R"({"legend":{"showLegend":true,"displayMode":"hidden","placement":"right"}})", ReducerID::lastNotNull, false,
         false, PiechartBody::LegendPosition::right},
        {R"({"legend":{"showLegend":false}})", ReducerID::lastNotNull, false, false, PiechartBody::LegendPosition::bottom},
        {R"({"legend":{"placement":"left"}})", ReducerID::lastNotNull, false, true, PiechartBody::LegendPosition::bottom},
        {R"({"legend":"right","reduceOptions":{"calcs":["total"]}})", ReducerID::sum, false, true,
         PiechartBody::LegendPosition::bottom},
    };
    for (const auto &row : table) {
        Panel panel;
        panel.options = QJsonDocument::fromJson(row.options).object();
        EXPECT_EQ(PiechartBody::calc(panel), row.calc) << row.options;
        EXPECT_EQ(PiechartBody::showLabels(panel), row.labels) << row.options;
        EXPECT_EQ(PiechartBody::showLegend(panel), row.legend) << row.options;
        EXPECT_EQ(PiechartBody::legendPosition(panel), row.position) << row.options;
    }
}

TEST(PiechartSlices, ColourTextsReadEightDigitsAlphaLast)
{
    const struct {
        const char *text;
        QRgb expected;
    } table[] = {
        {"#abc", 0xFFAABBCC},
        {"  #73BF69 ", 0xFF73BF69},
        {"#FF000080", 0x80FF0000},  // #RRGGBBAA: half-transparent red
        {"#1234", PiechartBody::unreadableGrey},
        {"#12345", PiechartBody::unreadableGrey},
        {"#GGHHII", PiechartBody::unreadableGrey},
        {"rgba(255, 0, 0, 0.5)", 0x80FF0000},
        {"rgb(300, 0, 0)", 0xFF2C0000},
        {"rgb(1,2)", PiechartBody::unreadableGrey},
        {"rgb(a,2,3)", PiechartBody::unreadableGrey},
        {"rgba(1,2,3,x)", 0xFF010203},
        {"red", PiechartBody::unreadableGrey},
        {"", PiechartBody::unreadableGrey},
    };
    for (const auto &row : table)
        EXPECT_EQ(PiechartBody::parseColor(QString::fromUtf8(row.text)).rgba(), row.expected) << row.text;
}

TEST(PiechartSlices, NoSlicesShowTheConfiguredOrDefaultText)
{
    EXPECT_TRUE(PiechartBody::buildSlices(Panel(), {}, pieBodyTheme()).isEmpty());
    EXPECT_EQ(PiechartBody::noDataText(Panel()), u"No data"_s);
    EXPECT_EQ(PiechartBody::noDataText(pieBodyPanel(R"({"fieldConfig":{"defaults":{"noValue":"Idle"}}})")), u"Idle"_s);
}

TEST(PiechartGeometry, LabelsOfOneSideNeverOverlapAndStayInside)
{
    QList<Slice> slices;
    // Many thin slices on the right put their labels close together.
    for (int i = 0; i < 12; ++i)
        slices.append(Slice{u"s%1"_s.arg(i), i == 0 ? 100.0 : 2.0, u"%1 kW"_s.arg(i), Qt::red});
    const QFont font(u"DejaVu Sans"_s, 9);
    const PiechartDoughnutGeometry g = piechartDoughnutGeometry(slices, QSizeF(320, 280), true, font);
    EXPECT_GT(g.outerRadius, 0);
    EXPECT_DOUBLE_EQ(g.innerRadius, g.outerRadius * 0.5);
    ASSERT_EQ(g.labels.size(), 12);
    for (qsizetype a = 0; a < g.labels.size(); ++a) {
        EXPECT_GE(g.labels[a].rect.top(), 0);
        EXPECT_LE(g.labels[a].rect.bottom(), 280.0 + 1e-9);
        ASSERT_EQ(g.labels[a].connector.size(), 3);
        for (qsizetype b = a + 1; b < g.labels.size(); ++b)
            EXPECT_FALSE(g.labels[a].rect.intersects(g.labels[b].rect)) << a << " " << b;
    }
    double total = 0;
    for (const double span : g.spanAngles)
        total += span;
    EXPECT_NEAR(total, 360, 1e-9);
}

TEST(PiechartGeometry, LabelsOfTheThinnestSlicesGiveWayWhenASideIsFull)
{
    QList<Slice> slices;
    for (int i = 0; i < 40; ++i)
        slices.append(Slice{u"s%1"_s.arg(i), double(40 - i), u"%1"_s.arg(40 - i), Qt::red});
    const QFont font(u"DejaVu Sans"_s, 9);
    const PiechartDoughnutGeometry g = piechartDoughnutGeometry(slices, QSizeF(300, 120), true, font);
    ASSERT_FALSE(g.labels.isEmpty());
    EXPECT_LT(g.labels.size(), 40);
    for (qsizetype a = 0; a < g.labels.size(); ++a) {
        EXPECT_GE(g.labels[a].rect.top(), 0);
        EXPECT_LE(g.labels[a].rect.bottom(), 120.0 + 1e-9);
        for (qsizetype b = a + 1; b < g.labels.size(); ++b)
            EXPECT_FALSE(g.labels[a].rect.intersects(g.labels[b].rect)) << a << " " << b;
    }
    // The biggest slice keeps its label.
    EXPECT_EQ(g.labels.constFirst().slice, 0);
}

TEST(PiechartGeometry, LegendGivesWayWhenTheDoughnutWouldBeTooSmall)
{
    const QSizeF legend(120, 40);
    const PiechartBodyLayout roomy =
        piechartBodyLayout(QSizeF(400, 240), true, PiechartBody::LegendPosition::right, legend);
    EXPECT_TRUE(roomy.legendShown);
    EXPECT_LE(roomy.legend.width(), 160);
    EXPECT_LE(roomy.chart.right(), roomy.legend.left());
    const PiechartBodyLayout cramped =
        piechartBodyLayout(QSizeF(400, 60), true, PiechartBody::LegendPosition::bottom, legend);
    EXPECT_FALSE(cramped.legendShown);
    EXPECT_EQ(cramped.chart, QRectF(0, 0, 400, 60));
}

} // namespace
} // namespace korvo

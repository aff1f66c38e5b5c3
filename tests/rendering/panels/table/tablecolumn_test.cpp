/*
 * Checks how TablePanelRules turns a panel and its data frames into table columns. Small builders
 * make number and text fields, a panel from a JSON fieldConfig and one shared dark theme;
 * buildColumns() merges the field's own config, the panel defaults and the matching overrides, and
 * the tests read the results back through each column's name, width, mode, alignment and cells.
 * Further cases call the rule functions directly with odd JSON. The last test follows the
 * per-column cache, so the order of its calls matters: each count it expects depends on which rows
 * were read before.
 */
#include "rendering/panels/table/tablecolumn.h"

#include "grafana_compat/formats/valueformats.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Without a config the field is built with std::nullopt, so what its column shows comes from the
// panel or the built-in fallbacks. An empty list gives a field with no values, which still makes a
// column.
Field tableColumnTestNumbers(const QString &name, const QList<double> &numbers,
                             std::optional<FieldConfigDefaults> config = std::nullopt)
{
    FieldValues values;
    for (double n : numbers)
        values.appendNumber(n);
    return Field(name, FieldType::number, values, std::move(config));
}

Field tableColumnTestTexts(const QString &name, const QStringList &texts,
                           std::optional<FieldConfigDefaults> config = std::nullopt)
{
    FieldValues values;
    for (const QString &t : texts)
        values.appendString(t);
    return Field(name, FieldType::string, values, std::move(config));
}

// A null argument leaves the fieldConfig key out altogether, which is a different input from an
// empty object; the tests use both. The text is parsed without an error check, so malformed JSON
// would quietly become an empty object and the test would run on a panel without settings.
Panel tableColumnTestPanel(const char *fieldConfigJson)
{
    QJsonObject o{{u"type"_s, u"table"_s}, {u"id"_s, 7}, {u"title"_s, u"Filters"_s},
                  {u"gridPos"_s, QJsonObject{{u"x"_s, 0}, {u"y"_s, 0}, {u"w"_s, 12}, {u"h"_s, 8}}}};
    if (fieldConfigJson)
        o.insert(u"fieldConfig"_s, QJsonDocument::fromJson(fieldConfigJson).object());
    return Panel::fromJson(o);
}

const KorvoGrafanaTheme &tableColumnTestTheme()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // after the columns that were built with it are gone.
    static const KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    return theme;
}

TEST(TableColumns, BuildsOneColumnPerFieldWithMergedDefaultsAndOverrides)
{
    // Three layers meet here: the panel defaults, an override for the field "flow", and the
    // fields' own configs below. The override for "nobody" matches no field, so its display name
    // must not turn up in a column.
    const Panel panel = tableColumnTestPanel(R"({
        "defaults": {"unit": "celsius", "noValue": "n/a",
                     "custom": {"align": "right", "displayMode": "color-text", "width": 100}},
        "overrides": [
          {"matcher": {"id": "byName", "options": "flow"},
           "properties": [{"id": "displayName", "value": "Flow rate"},
                          {"id": "custom.cellOptions", "value": {"type": "color-background"}},
                          {"id": "custom.width", "value": 90}]},
          {"matcher": {"id": "byName", "options": "nobody"},
           "properties": [{"id": "displayName", "value": "Never"}]}
        ]})");
    // The width is deliberately a string. It still hides the panel's numeric 100, because the
    // merge goes by key and not by whether the value is usable, and the column ends up without a
    // width.
    FieldConfigDefaults ownTag;
    ownTag.custom = QJsonObject{{u"align"_s, u"center"_s}, {u"width"_s, u"120"_s}, {u"displayMode"_s, u"auto"_s}};
    FieldConfigDefaults ownLevel;
    ownLevel.unit = u"percent"_s;
    ownLevel.displayName = u"Level"_s;
    ownLevel.custom = QJsonObject{{u"displayMode"_s, u"color-background-solid"_s}, {u"align"_s, u"left"_s}};

    // This frame has no fields and comes first in the list, so the test also proves that the
    // columns come from the first frame that has fields, not simply from the first frame.
    const DataFrame empty({}, u"empty"_s, u"A"_s);
    const DataFrame frame({tableColumnTestTexts(u"tag"_s, {u"f1"_s, u"f2"_s, u"f3"_s}, ownTag),
                           tableColumnTestNumbers(u"temp"_s, {21.5, 22.0, 23.5, 24.0}),
                           tableColumnTestNumbers(u"flow"_s, {3.0}),
                           tableColumnTestNumbers(u"level"_s, {40.0, 50.0}, ownLevel)},
                          u"main"_s, u"B"_s);
    const TableColumnList columns = TablePanelRules::buildColumns(panel, {empty, frame}, tableColumnTestTheme());
    ASSERT_EQ(columns.size(), 4);

    // A null width means that no usable width was configured, which leaves the choice to the grid
    // layout.
    struct Expected {
        QString name;
        std::optional<double> width;
        TableCellMode mode;
        TableAlign align;
    };
    // Worked through for "flow": the defaults give right, color-text and 100; the override sets
    // the width to 90 and adds cellOptions color-background, which beats the inherited
    // displayMode, so the mode is background while the alignment stays right. "level" takes its
    // alignment and mode from its own config and only the width of 100 from the panel.
    const Expected expected[] = {
        // The field's own keys win over the panel's: its text "120" is no width.
        {u"tag"_s, std::nullopt, TableCellMode::none, TableAlign::center},
        {u"temp"_s, 100.0, TableCellMode::text, TableAlign::right},
        {u"Flow rate"_s, 90.0, TableCellMode::background, TableAlign::right},
        {u"Level"_s, 100.0, TableCellMode::background, TableAlign::left},
    };
    for (qsizetype i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(columns.at(i)->name(), expected[i].name);
        EXPECT_EQ(columns.at(i)->width(), expected[i].width);
        EXPECT_EQ(columns.at(i)->mode(), expected[i].mode);
        EXPECT_EQ(columns.at(i)->align(), expected[i].align);
        // The row count is that of the longest field: "temp" has four values, "tag" three and
        // "flow" one, yet all the columns report four.
        EXPECT_EQ(columns.at(i)->rowCount(), 4);
    }

    // The panel's unit reaches a field without one; a field's own unit wins.
    EXPECT_TRUE(formattedValueToString(columns.at(1)->cell(0)).contains(u"°C"_s));
    // The field's own "percent" has to survive a merge in which the panel offers "celsius".
    EXPECT_TRUE(formattedValueToString(columns.at(3)->cell(0)).contains(u"%"_s));
    // Rows past a field's values show the text for no value.
    EXPECT_EQ(formattedValueToString(columns.at(2)->cell(0)).left(1), u"3"_s);
    // Row 3 exists only because "temp" is longer; "flow" has a single value, at row 0.
    EXPECT_EQ(formattedValueToString(columns.at(2)->cell(3)), u"n/a"_s);
    EXPECT_EQ(formattedValueToString(columns.at(0)->cell(3)), u"n/a"_s);
}

// An empty display name, wherever it comes from, heads the column with the
// field's name rather than leaving it blank.
TEST(TableColumns, AnEmptyDisplayNameFallsBackToTheFieldName)
{
    // Three sources of an emptied name: "temp" has it in its own config, "flow" gets it from an
    // override, and the panel default is empty as well. "level" shows that a name with text from
    // an override still beats the empty default.
    const Panel panel = tableColumnTestPanel(R"({
        "defaults": {"displayName": ""},
        "overrides": [{"matcher": {"id": "byName", "options": "flow"},
                       "properties": [{"id": "displayName", "value": ""}]},
                      {"matcher": {"id": "byName", "options": "level"},
                       "properties": [{"id": "displayName", "value": "Level"}]}]})");
    FieldConfigDefaults own;
    // The optional is set and holds a null string, which is not the same as leaving it unset: the
    // merge sees a display name here, and it must still end in the field name.
    own.displayName = QString();
    const DataFrame frame({tableColumnTestNumbers(u"temp"_s, {1}, own), tableColumnTestNumbers(u"flow"_s, {2}),
                           tableColumnTestNumbers(u"level"_s, {3})},
                          {}, {});
    const TableColumnList columns = TablePanelRules::buildColumns(panel, {frame}, tableColumnTestTheme());
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns.at(0)->name(), u"temp"_s);
    EXPECT_EQ(columns.at(1)->name(), u"flow"_s);
    EXPECT_EQ(columns.at(2)->name(), u"Level"_s);
}

TEST(TableColumns, WithoutPanelFieldConfigUsesTheFieldsAsTheyAre)
{
    // Field "b" has no values but still gets a column, whose two rows come from the longer field
    // "a".
    const DataFrame frame({tableColumnTestNumbers(u"a"_s, {1, 2}), tableColumnTestNumbers(u"b"_s, {})}, {}, {});
    const TableColumnList columns =
        TablePanelRules::buildColumns(tableColumnTestPanel(nullptr), {frame}, tableColumnTestTheme());
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns.at(0)->name(), u"a"_s);
    // Without any config the fallbacks are no width, no colouring and start alignment.
    EXPECT_EQ(columns.at(0)->width(), std::nullopt);
    EXPECT_EQ(columns.at(0)->mode(), TableCellMode::none);
    EXPECT_EQ(columns.at(0)->align(), TableAlign::start);
    EXPECT_EQ(columns.at(1)->rowCount(), 2);
}

TEST(TableColumns, NoFrameWithFieldsGivesNoColumnsAndTheNoValueText)
{
    // Two kinds of frame without fields: one with a name and a ref id, one default-constructed.
    // Neither qualifies, so frame() gives a false result and no column is built; an empty frame
    // list ends the same way.
    const QList<DataFrame> frames{DataFrame({}, u"x"_s, u"A"_s), DataFrame()};
    EXPECT_FALSE(TablePanelRules::frame(frames));
    EXPECT_TRUE(TablePanelRules::buildColumns(tableColumnTestPanel(nullptr), frames, tableColumnTestTheme()).isEmpty());
    EXPECT_TRUE(TablePanelRules::buildColumns(tableColumnTestPanel(nullptr), {}, tableColumnTestTheme()).isEmpty());

    // A missing fieldConfig and defaults without a noValue key lead to the same built-in text;
    // only a configured noValue replaces it.
    EXPECT_EQ(TablePanelRules::defaultNoValue(tableColumnTestPanel(nullptr)), u"No data"_s);
    EXPECT_EQ(TablePanelRules::defaultNoValue(tableColumnTestPanel(R"({"defaults": {}})")), u"No data"_s);
    EXPECT_EQ(TablePanelRules::defaultNoValue(tableColumnTestPanel(R"({"defaults": {"noValue": "—"}})")), u"—"_s);
}

TEST(TableColumns, CellModeAlignAndWidthRules)
{
    // A string in cellOptions.type decides alone, so "auto" there gives none even when displayMode
    // asks for a colour. If cellOptions is not an object, or has no type, displayMode is used
    // instead. Unknown names and names in another letter case give none.
    const struct {
        const char *custom;
        TableCellMode mode;
    } modes[] = {
        {R"({"cellOptions": {"type": "color-text"}})", TableCellMode::text},
        {R"({"cellOptions": {"type": "color-background"}})", TableCellMode::background},
        {R"({"displayMode": "color-background-solid"})", TableCellMode::background},
        {R"({"displayMode": "color-text"})", TableCellMode::text},
        {R"({"displayMode": "gradient-gauge"})", TableCellMode::none},
        {R"({"cellOptions": {"type": "auto"}, "displayMode": "color-text"})", TableCellMode::none},
        {R"({"cellOptions": "color-text", "displayMode": "color-background"})", TableCellMode::background},
        {R"({"cellOptions": {}, "displayMode": "color-text"})", TableCellMode::text},
        {R"({"displayMode": "Color-Text"})", TableCellMode::none},
        {R"({})", TableCellMode::none},
    };
    // The JSON text is streamed into the failure message, so a failing row of the list can be told
    // from the others.
    for (const auto &c : modes)
        EXPECT_EQ(TablePanelRules::cellMode(QJsonDocument::fromJson(c.custom).object()), c.mode) << c.custom;

    EXPECT_EQ(TablePanelRules::align(QJsonValue(u"center"_s)), TableAlign::center);
    EXPECT_EQ(TablePanelRules::align(QJsonValue(u"right"_s)), TableAlign::right);
    EXPECT_EQ(TablePanelRules::align(QJsonValue(u"left"_s)), TableAlign::left);
    EXPECT_EQ(TablePanelRules::align(QJsonValue(u"auto"_s)), TableAlign::start);
    // A number or a null where a name belongs is tolerated and falls back to start, just as "auto"
    // does. Note that "left" is a value of its own and is not folded into start.
    EXPECT_EQ(TablePanelRules::align(QJsonValue(3)), TableAlign::start);
    EXPECT_EQ(TablePanelRules::align(QJsonValue()), TableAlign::start);

    EXPECT_EQ(TablePanelRules::doubleOrNull(QJsonValue(120)), 120.0);
    EXPECT_EQ(TablePanelRules::doubleOrNull(QJsonValue(80.5)), 80.5);
    // Text is not parsed into a number. This is why the "120" in the first test gives no width.
    EXPECT_EQ(TablePanelRules::doubleOrNull(QJsonValue(u"120"_s)), std::nullopt);
    EXPECT_EQ(TablePanelRules::doubleOrNull(QJsonValue()), std::nullopt);
}

TEST(TableColumns, FormatsAndReadsColoursOnceAndKeepsThem)
{
    // The null value marks the base step, so 10 and 20 fall on the first colour, while 60 lies
    // above 50 and falls on the text that is no colour.
    const Panel panel = tableColumnTestPanel(R"({"defaults": {
        "thresholds": {"mode": "absolute", "steps": [{"color": "#00FF0080", "value": null},
                                                     {"color": "not a colour", "value": 50}]}}})");
    const DataFrame frame({tableColumnTestNumbers(u"a"_s, {10, 60, 20})}, {}, {});
    const TableColumnList columns = TablePanelRules::buildColumns(panel, {frame}, tableColumnTestTheme());
    ASSERT_EQ(columns.size(), 1);
    const TableColumn &column = *columns.first();
    // Building the columns formats nothing; the work waits until a cell is read.
    EXPECT_EQ(column.formattedCount(), 0);
    // The eight digits are read as red, green, blue, alpha: 00, FF, 00 and 80, hence an alpha of
    // 128. QColor's own parser would take the first pair as the alpha.
    EXPECT_EQ(column.cellColor(0), QColor(0, 255, 0, 128));
    EXPECT_EQ(column.cellColor(1), std::nullopt);
    // The repeat checks that an answer of "no colour" is kept too, and is not taken for a cell
    // that was never read.
    EXPECT_EQ(column.cellColor(1), std::nullopt);
    const DisplayValue &first = column.cell(0);
    // Comparing addresses shows that the second call returns the stored value itself and not an
    // equal copy.
    EXPECT_EQ(&column.cell(0), &first);
    // Five reads so far, but of rows 0 and 1 only. Asking for a colour and asking for a cell share
    // one cache, so the count is two.
    EXPECT_EQ(column.formattedCount(), 2);
    (void)column.cell(2);
    // A row read for the first time adds exactly one, and the rows beside it stay untouched.
    EXPECT_EQ(column.formattedCount(), 3);
}

} // namespace
} // namespace korvo

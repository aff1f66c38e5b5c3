// The variable bar's rules: which variables get a chip, the chip's label,
// the menu's entries and what a choice selects.
#include "dashboard_state/summarypanels.h"
#include "features/dashboard_viewer/state/variablepicker.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Checks the picker's rules as plain functions, with no window, container or waiting. A selection
// is passed in as comma-joined text, with "$__all" standing for everything, and the functions turn
// it into a label, a new selection or a list of menu entries. Variables made here leave query and
// current unset, because the rules under test get the selection and the options as arguments. The
// cases are tables of input and expected result, so a new rule usually means a new row.
TemplateVariable pickerVariable(const QString &name, const QString &type, bool multi = false, bool includeAll = false)
{
    TemplateVariable v;
    v.name = name;
    v.type = type;
    v.multi = multi;
    v.includeAll = includeAll;
    return v;
}

// Comparing name lists checks both which variables remain and their order.
QStringList pickerNames(const QList<TemplateVariable> &variables)
{
    QStringList names;
    for (const TemplateVariable &v : variables)
        names.append(v.name);
    return names;
}

using Kind = VariableMenuEntry::Kind;

} // namespace

TEST(VariablePickerTest, PickableVariablesDropConstantsAndKeepOrder)
{
    // A null dashboard, as before one has loaded, gives an empty list.
    EXPECT_TRUE(pickableVariables(nullptr).isEmpty());
    Dashboard dashboard;
    // Constants stand at both ends, so dropping them must not disturb the four between.
    dashboard.templating = {pickerVariable(u"site"_s, u"constant"_s), pickerVariable(u"unit"_s, u"query"_s),
                            pickerVariable(u"agg"_s, u"custom"_s), pickerVariable(u"src"_s, u"datasource"_s),
                            pickerVariable(u"span"_s, u"interval"_s), pickerVariable(u"k"_s, u"constant"_s)};
    EXPECT_EQ(pickerNames(pickableVariables(&dashboard)), (QStringList{u"unit"_s, u"agg"_s, u"src"_s, u"span"_s}));
    Dashboard onlyConstant;
    onlyConstant.templating = {pickerVariable(u"site"_s, u"constant"_s)};
    EXPECT_TRUE(pickableVariables(&onlyConstant).isEmpty());
}

TEST(VariablePickerTest, LabelOfASelection)
{
    // Empty parts are dropped before counting. No part left reads "All", one or two are joined
    // with a comma and a space, and from three on only the number is shown. "a,,b,c," splits into
    // five parts, two of them empty, which leaves "3 selected". A space doesn't separate values,
    // so "a b" is one.
    const std::pair<QString, QString> cases[] = {
        {u"$__all"_s, u"All"_s},       {QString(), u"All"_s},         {u","_s, u"All"_s},
        {u",,"_s, u"All"_s},           {u"a"_s, u"a"_s},              {u"a,b"_s, u"a, b"_s},
        {u"a,,b"_s, u"a, b"_s},        {u"a,b,c"_s, u"3 selected"_s}, {u"a,,b,c,"_s, u"3 selected"_s},
        {u",a"_s, u"a"_s},             {u"a b"_s, u"a b"_s},
    };
    for (const auto &[selection, label] : cases)
        EXPECT_EQ(VariablePicker::_label(selection), label) << selection.toStdString();
}

// A single-value variable takes the chosen option, even if it is already selected. The others add
// or remove it in a list, where "$__all" and the empty text count as no named values, so the first
// choice starts a new list.
TEST(VariablePickerTest, ToggleRules)
{
    const TemplateVariable single = pickerVariable(u"v"_s, u"custom"_s);
    const TemplateVariable multi = pickerVariable(u"v"_s, u"custom"_s, true);
    const TemplateVariable allOnly = pickerVariable(u"v"_s, u"custom"_s, false, true);
    struct Case {
        // Points at one of the three variables above, which outlive the table.
        const TemplateVariable *variable;
        QString selection;
        QString option;
        QString expected;
    };
    // For a list, a new option goes to the end: "a,,b" plus "c" loses its empty part and becomes
    // "a,b,c". Taking "a" out of "a,b" leaves "b".
    const Case cases[] = {
        {&single, u"a"_s, u"b"_s, u"b"_s},
        {&single, u"$__all"_s, u"a"_s, u"a"_s},
        {&single, u"a"_s, u"a"_s, u"a"_s},
        {&multi, u"$__all"_s, u"a"_s, u"a"_s},
        {&multi, QString(), u"a"_s, u"a"_s},
        {&multi, u"a"_s, u"b"_s, u"a,b"_s},
        {&multi, u"a,b"_s, u"a"_s, u"b"_s},
        {&multi, u"a"_s, u"a"_s, u"$__all"_s}, // the last one out selects all
        {&multi, u"a,,b"_s, u"c"_s, u"a,b,c"_s},
        {&allOnly, u"a"_s, u"b"_s, u"a,b"_s}, // include-all alone still toggles a list
        {&allOnly, u"$__all"_s, u"b"_s, u"b"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VariablePicker::_toggle(*c.variable, c.selection, c.option), c.expected)
            << c.variable->multi << c.variable->includeAll << " " << c.selection.toStdString() << " + "
            << c.option.toStdString();
    // The menu closes only when the variable is neither multi nor include-all, the same split that
    // decides between replacing and toggling.
    EXPECT_TRUE(VariablePicker::closesAfterChoice(single));
    EXPECT_FALSE(VariablePicker::closesAfterChoice(multi));
    EXPECT_FALSE(VariablePicker::closesAfterChoice(allOnly));
}

TEST(VariablePickerTest, MenuEntriesFollowSelectionAndOptions)
{
    const TemplateVariable both = pickerVariable(u"v"_s, u"custom"_s, true, true);
    const TemplateVariable single = pickerVariable(u"v"_s, u"custom"_s);
    // Also reused below through asLoading(true), where the three known options must still be
    // listed and "b" still marked.
    const auto options = AsyncValue<QStringList>::data({u"a"_s, u"b"_s, u"c"_s});

    // With "$__all" only the "All" entry is marked; the single options stay unmarked although they
    // are all in effect.
    EXPECT_EQ(VariablePicker::menuEntries(both, u"$__all"_s, options),
              (QList<VariableMenuEntry>{{Kind::all, u"All"_s, true},
                                        {Kind::option, u"a"_s, false},
                                        {Kind::option, u"b"_s, false},
                                        {Kind::option, u"c"_s, false}}));
    // Entries keep the order of the options, not of the selection: "c,a" marks a and c in place.
    EXPECT_EQ(VariablePicker::menuEntries(both, u"c,a"_s, options),
              (QList<VariableMenuEntry>{{Kind::all, u"All"_s, false},
                                        {Kind::option, u"a"_s, true},
                                        {Kind::option, u"b"_s, false},
                                        {Kind::option, u"c"_s, true}}));
    // No "All" without include-all; an empty selection marks nothing.
    EXPECT_EQ(VariablePicker::menuEntries(single, QString(), options),
              (QList<VariableMenuEntry>{{Kind::option, u"a"_s, false},
                                        {Kind::option, u"b"_s, false},
                                        {Kind::option, u"c"_s, false}}));

    // Before the options arrive, and after they failed.
    EXPECT_EQ(VariablePicker::menuEntries(both, u"a"_s, AsyncValue<QStringList>::loading()),
              (QList<VariableMenuEntry>{{Kind::all, u"All"_s, false}, {Kind::inert, u"Loading…"_s, false}}));
    const auto failed = AsyncValue<QStringList>::error(std::make_exception_ptr(std::runtime_error("down")));
    // A failure gives one inert note in place of the options. An empty list that did arrive is a
    // different case and gives no entries at all.
    EXPECT_EQ(VariablePicker::menuEntries(single, u"a"_s, failed),
              (QList<VariableMenuEntry>{{Kind::inert, u"Options unavailable"_s, false}}));
    // Reloading keeps the known options in place of a note.
    EXPECT_EQ(VariablePicker::menuEntries(single, u"b"_s, options.asLoading(true)),
              (QList<VariableMenuEntry>{{Kind::option, u"a"_s, false},
                                        {Kind::option, u"b"_s, true},
                                        {Kind::option, u"c"_s, false}}));
    // Known to be empty: nothing to choose, no note.
    EXPECT_TRUE(VariablePicker::menuEntries(single, u"a"_s, AsyncValue<QStringList>::data({})).isEmpty());
}

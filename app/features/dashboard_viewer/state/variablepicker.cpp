/*
 * Reads and changes a variable's selection, held as one comma-separated string, and builds the
 * menu entries from it. An empty string and the all marker both mean everything; selectsAll()
 * holds that rule, and the label, the toggle and the menu follow it through selectedValues().
 */
#include "features/dashboard_viewer/state/variablepicker.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
const QString variableAllLabel = u"All"_s;
const QString variableLoadingLabel = u"Loading…"_s;
const QString variableUnavailableLabel = u"Options unavailable"_s;
} // namespace

bool VariablePicker::selectsAll(const QString &selection)
{
    return selection.isEmpty() || selection == variableAllSelection;
}

QStringList VariablePicker::selectedValues(const QString &selection)
{
    // An empty list stands for all values, not for none.
    if (selectsAll(selection))
        return {};
    return selection.split(u',', Qt::SkipEmptyParts);
}

QString VariablePicker::_label(const QString &selection)
{
    const QStringList parts = selectedValues(selection);
    if (parts.isEmpty())
        return variableAllLabel;
    if (parts.size() == 1)
        return parts.front();
    if (parts.size() == 2)
        return parts.join(u", "_s);
    return QString::number(parts.size()) + u" selected"_s;
}

QString VariablePicker::_toggle(const TemplateVariable &variable, const QString &selection, const QString &option)
{
    // A variable with a single choice has its selection replaced, not toggled.
    if (!variable.multi && !variable.includeAll)
        return option;
    // Starting from all, the list is empty, so the first toggle selects just that option. Toggling
    // "a" in "a,b" leaves "b", and toggling "b" as well returns to all.
    QStringList values = selectedValues(selection);
    if (values.contains(option))
        values.removeAll(option);
    else
        values.append(option);
    return values.isEmpty() ? variableAllSelection.toString() : values.join(u',');
}

QList<VariableMenuEntry> VariablePicker::menuEntries(const TemplateVariable &variable, const QString &selection,
                                                     const AsyncValue<QStringList> &options)
{
    QList<VariableMenuEntry> entries;
    const bool all = selectsAll(selection);
    const QStringList selected = selectedValues(selection);
    if (variable.includeAll)
        entries.append({VariableMenuEntry::Kind::all, variableAllLabel, all});
    const QStringList known = options.hasValue() ? options.value() : QStringList();
    // While all is selected, no option is ticked on its own.
    for (const QString &option : known)
        entries.append({VariableMenuEntry::Kind::option, option, selected.contains(option)});
    // The inert line appears only when there is nothing to choose from; options already known stay
    // listed during a reload or after an error.
    if (known.isEmpty()) {
        if (options.isLoading())
            entries.append({VariableMenuEntry::Kind::inert, variableLoadingLabel, false});
        else if (options.hasError())
            entries.append({VariableMenuEntry::Kind::inert, variableUnavailableLabel, false});
    }
    return entries;
}

bool VariablePicker::closesAfterChoice(const TemplateVariable &variable)
{
    // The same condition under which _toggle() replaces the selection; otherwise the menu stays
    // open for further choices.
    return !variable.multi && !variable.includeAll;
}

} // namespace korvo

#pragma once
// What a variable chip of the dashboard's variable bar shows and does: the
// label of a selection, the entries of its menu and the selection a choice
// leads to. A selection is one text: "$__all" or empty for all values, one
// value, or several joined with ",".

#include "core/kernel/asyncvalue.h"
#include "data/sitedata/model/dashboard.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo {

// The selection that stands for every value.
inline constexpr QStringView variableAllSelection = u"$__all";

// One entry of a variable's menu.
struct VariableMenuEntry {
    enum class Kind {
        all,    // "All": selects every value
        option, // one option; choosing it toggles or selects it
        inert,  // a note without an action ("Loading…", "Options unavailable")
    };
    Kind kind = Kind::inert;
    QString label;
    bool selected = false;

    friend bool operator==(const VariableMenuEntry &, const VariableMenuEntry &) = default;
};

class VariablePicker {
public:
    // The chip's text for a selection: "All", one value, two joined by ", ",
    // or "<n> selected".
    [[nodiscard]] static QString _label(const QString &selection);
    // The selection after choosing `option`: toggled in or out of the list for
    // multi-value and include-all variables (all again when none remain),
    // else the option alone.
    [[nodiscard]] static QString _toggle(const TemplateVariable &variable, const QString &selection,
                                         const QString &option);
    // The menu's entries for the selection and the options' state: "All"
    // first for include-all variables, then the options in order, or one
    // inert note while none are known.
    [[nodiscard]] static QList<VariableMenuEntry> menuEntries(const TemplateVariable &variable,
                                                              const QString &selection,
                                                              const AsyncValue<QStringList> &options);
    // Whether the menu closes after a choice: only for a variable that is
    // neither multi-value nor include-all.
    [[nodiscard]] static bool closesAfterChoice(const TemplateVariable &variable);

    // Whether the selection means every value.
    [[nodiscard]] static bool selectsAll(const QString &selection);
    // The selection's values: its non-empty parts; none when all is selected.
    [[nodiscard]] static QStringList selectedValues(const QString &selection);
};

} // namespace korvo

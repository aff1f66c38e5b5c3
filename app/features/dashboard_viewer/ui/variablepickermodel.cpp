/*
 * Feeds a dashboard variable's picker: a list model holds the menu rows, and the picker model
 * fills it from three providers. Slug, dashboard uid and name together form the provider keys, so
 * changing one of them makes watch() drop its subscriptions and listen anew. Every callback leads
 * to update(), which reads all three current values and rebuilds the rows. choose() writes the new
 * selection to the variable state and does not touch the rows itself; they follow through the
 * listener.
 */
#include "features/dashboard_viewer/ui/variablepickermodel.h"

#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/variables/variableoptions.h"
#include "data/sitedata/variables/variablestate.h"

using namespace Qt::StringLiterals;

namespace korvo {

int VariableMenuModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant VariableMenuModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VariableMenuEntry &entry = m_entries.at(index.row());
    switch (role) {
    case LabelRole:
        return entry.label;
    case SelectedRole:
        return entry.selected;
    case InertRole:
        return entry.kind == VariableMenuEntry::Kind::inert;
    default:
        return {};
    }
}

QHash<int, QByteArray> VariableMenuModel::roleNames() const
{
    return {{LabelRole, "label"}, {SelectedRole, "selected"}, {InertRole, "inert"}};
}

void VariableMenuModel::setEntries(QList<VariableMenuEntry> entries)
{
    if (entries == m_entries)
        return;
    // A different row count resets the model. With an equal count the rows stay and are only
    // reported as changed, so a view can keep its delegates: ticking one of five options refreshes
    // five rows in place.
    if (entries.size() != m_entries.size()) {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
        return;
    }
    m_entries = std::move(entries);
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1));
}

VariablePickerModel::VariablePickerModel(QObject *parent)
    : ViewModel(parent)
    , m_entries(new VariableMenuModel(this))
{
}

void VariablePickerModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT inputsChanged();
    watch();
}

void VariablePickerModel::setDashboardUid(const QString &uid)
{
    if (uid == m_dashboardUid)
        return;
    m_dashboardUid = uid;
    Q_EMIT inputsChanged();
    watch();
}

void VariablePickerModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT inputsChanged();
    // The accessible name starts with the variable's name, and update() emits this signal only for
    // a new selection, so a rename has to announce itself.
    Q_EMIT changed();
    watch();
}

QString VariablePickerModel::accessibleName() const
{
    return m_name + u": "_s + label();
}

void VariablePickerModel::attached()
{
    // Inputs set before attachment were stored without subscribing, so listening starts here.
    watch();
}

void VariablePickerModel::watch()
{
    if (!isAttached())
        return;
    // Subscriptions under the old keys are closed first, even when an input is now empty and no
    // new ones follow; otherwise they would keep calling update().
    m_dashboard.close();
    m_state.close();
    m_options.close();
    if (!m_slug.isEmpty() && !m_dashboardUid.isEmpty() && !m_name.isEmpty()) {
        const SiteDashboardKey key{m_slug, m_dashboardUid};
        ProviderContainer &c = container();
        m_dashboard = c.listen(dashboardProvider(key), [this](const AsyncValue<CachedData<Dashboard>> &) { update(); });
        m_state = c.listen(variableStateProvider(key), [this](const TemplateValues &) { update(); });
        m_options = c.listen(variableOptionsProvider(VariableOptionsKey{m_slug, m_dashboardUid, m_name}),
                             [this](const AsyncValue<QStringList> &) { update(); });
    }
    // Fills the model at once, without waiting for a callback. With an input missing it clears the
    // selection and builds the rows from empty options.
    update();
}

void VariablePickerModel::update()
{
    // Until the dashboard has loaded, or if it has no variable of this name, a default variable
    // carrying just the name stands in.
    TemplateVariable variable;
    variable.name = m_name;
    QString selection;
    AsyncValue<QStringList> options;
    // The three subscriptions are opened and closed together, so this one tells whether the keys
    // are complete.
    if (m_dashboard.isActive()) {
        const SiteDashboardKey key{m_slug, m_dashboardUid};
        ProviderContainer &c = container();
        const AsyncValue<CachedData<Dashboard>> dashboard = c.read(dashboardProvider(key));
        if (const CachedData<Dashboard> *loaded = dashboard.valueOrNull()) {
            for (const TemplateVariable &candidate : loaded->data.templating) {
                if (candidate.name == m_name) {
                    variable = candidate;
                    break;
                }
            }
        }
        selection = c.read(variableStateProvider(key)).value(m_name);
        options = c.read(variableOptionsProvider(VariableOptionsKey{m_slug, m_dashboardUid, m_name}));
    }
    // Compared before m_selection is overwritten; the signal waits until the rows are updated too,
    // so its handlers see both.
    const bool textChanged = selection != m_selection;
    m_variable = variable;
    m_selection = selection;
    m_entries->setEntries(VariablePicker::menuEntries(m_variable, m_selection, options));
    if (textChanged)
        Q_EMIT changed();
}

bool VariablePickerModel::choose(int row)
{
    const QList<VariableMenuEntry> &entries = m_entries->entries();
    // Without live subscriptions there is no valid key to write under, so the choice is refused
    // just like a row out of range.
    if (row < 0 || row >= entries.size() || !m_dashboard.isActive())
        return false;
    const VariableMenuEntry entry = entries.at(row);
    QString next;
    switch (entry.kind) {
    case VariableMenuEntry::Kind::inert:
        // Nothing is written for an inert row, and false leaves the menu open.
        return false;
    case VariableMenuEntry::Kind::all:
        next = variableAllSelection.toString();
        break;
    case VariableMenuEntry::Kind::option:
        // Works from the current selection, so m_selection has to be up to date when a row is
        // chosen.
        next = VariablePicker::_toggle(m_variable, m_selection, entry.label);
        break;
    }
    // Decided before the write, because the write can come back through the state listener into
    // update(), which replaces m_variable.
    const bool closes = VariablePicker::closesAfterChoice(m_variable);
    container().read(variableStateProvider(SiteDashboardKey{m_slug, m_dashboardUid}).notifier()).setVariable(m_name,
                                                                                                             next);
    return closes;
}

} // namespace korvo

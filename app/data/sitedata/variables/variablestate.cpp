/*
 * Lays the user's choices over the selections saved in the dashboard. build() starts from the
 * saved values each time the dashboard provider changes and puts m_choices on top; setVariable
 * records a choice, publishes the new values and invalidates the options that depend on them.
 * m_choicesOn remembers which dashboard the choices belong to, which lets build() tell a reload
 * from another version.
 */
#include "data/sitedata/variables/variablestate.h"

#include "data/sitedata/variables/variableoptions.h"

namespace korvo {
using namespace Qt::StringLiterals;

const Family<NotifierProvider<VariableState>, SiteDashboardKey> variableStateProvider =
    notifierFamily<VariableState, SiteDashboardKey>(u"variableStateProvider"_s);

VariableState::VariableState(SiteDashboardKey key)
    : m_key(std::move(key))
{
}

namespace {

// Whether two loads are the same dashboard: the same version when both carry
// one, else the same content.
bool sameDashboardVersion(const Dashboard &a, const Dashboard &b)
{
    // Two loads of one uid at version 7 match even if their content differs; if either lacks a
    // version, the whole content decides.
    if (a.version && b.version)
        return a.uid == b.uid && *a.version == *b.version;
    return a == b;
}

} // namespace

TemplateValues VariableState::build()
{
    const AsyncValue<CachedData<Dashboard>> dashboard = ref().watch(dashboardProvider(m_key));
    TemplateValues values;
    const auto *loaded = dashboard.valueOrNull();
    // Returns before the choices are touched, so they are still there to be laid over the
    // dashboard once it loads.
    if (!loaded)
        return values;
    for (const TemplateVariable &variable : loaded->data.templating)
        values.insert(variable.name, variable.current.value_or(QString()));
    if (m_choicesOn && !sameDashboardVersion(*m_choicesOn, loaded->data)) {
        // Another version: its saved selections hold.
        m_choices.clear();
        m_choicesOn.reset();
    }
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it) {
        // A choice whose name the loaded dashboard does not declare is left out.
        if (values.contains(it.key()))
            values.insert(it.key(), it.value());
    }
    return values;
}

void VariableState::setVariable(const QString &name, const QString &value)
{
    if (!mounted())
        return;
    m_choices.insert(name, value);
    // Set by the first choice made with a dashboard loaded, then kept until build() clears it.
    // Without a loaded dashboard it stays unset and the next choice tries again.
    if (!m_choicesOn) {
        const AsyncValue<CachedData<Dashboard>> dashboard = ref().read(dashboardProvider(m_key));
        if (const auto *loaded = dashboard.valueOrNull())
            m_choicesOn = loaded->data;
    }
    TemplateValues next = state();
    next.insert(name, value);
    setState(std::move(next));
    // Comes after setState because the reloaded options take their values from this notifier's
    // state.
    invalidateDependents(name);
}

void VariableState::invalidateDependents(const QString &name)
{
    if (!mounted())
        return;
    const Ref self = ref();
    const AsyncValue<CachedData<Dashboard>> dashboard = self.read(dashboardProvider(m_key));
    const auto *loaded = dashboard.valueOrNull();
    if (!loaded)
        return;
    for (const TemplateVariable &variable : loaded->data.templating) {
        if (variable.type != u"query"_s || !variable.query)
            continue;
        if (queryMentionsVariable(*variable.query, name))
            self.invalidate(variableOptionsProvider(VariableOptionsKey{m_key.slug, m_key.uid, variable.name}));
    }
}

bool queryMentionsVariable(const QString &query, const QString &name)
{
    return query.contains(u'$' + name) || query.contains(u"${"_s + name + u'}');
}

} // namespace korvo

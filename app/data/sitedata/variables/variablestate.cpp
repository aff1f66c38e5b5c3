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

TemplateValues VariableState::build()
{
    const AsyncValue<CachedData<Dashboard>> dashboard = ref().watch(dashboardProvider(m_key));
    TemplateValues values;
    if (const auto *loaded = dashboard.valueOrNull()) {
        for (const TemplateVariable &variable : loaded->data.templating)
            values.insert(variable.name, variable.current.value_or(QString()));
    }
    return values;
}

void VariableState::setVariable(const QString &name, const QString &value)
{
    if (!mounted())
        return;
    TemplateValues next = state();
    next.insert(name, value);
    setState(std::move(next));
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

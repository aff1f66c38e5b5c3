#include "data/sitedata/variables/variablestate.h"

namespace korvo {

using namespace Qt::StringLiterals;

VariableState::VariableState(SiteDashboardKey key)
    : m_key(std::move(key))
{
}

TemplateValues VariableState::build() { return {}; }

const Family<NotifierProvider<VariableState>, SiteDashboardKey> variableStateProvider =
    notifierFamily<VariableState, SiteDashboardKey>(u"variableStateProvider"_s);

} // namespace korvo

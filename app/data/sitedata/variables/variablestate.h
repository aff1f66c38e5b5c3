#pragma once
// The selected values of one open dashboard's template variables.

#include "core/kernel/providers.h"
#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/repository/repositoryproviders.h"

namespace korvo {

// No selections yet: the values start empty.
class VariableState : public Notifier<TemplateValues> {
public:
    explicit VariableState(SiteDashboardKey key);

    TemplateValues build() override;

private:
    SiteDashboardKey m_key;
};

// Keyed by (slug, dashboard uid); auto-disposed.
extern const Family<NotifierProvider<VariableState>, SiteDashboardKey> variableStateProvider;

} // namespace korvo

#pragma once
// The selected values of one open dashboard's template variables.

#include "core/kernel/providers.h"
#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/repository/repositoryproviders.h"

#include <optional>

namespace korvo {

// Starts from the dashboard's saved selections; the user's choices stay over
// a reload of the same dashboard (a change of connectivity serving the cached
// copy, say) and go when another version of it arrives. Empty while no
// dashboard is loaded.
class VariableState : public Notifier<TemplateValues> {
public:
    explicit VariableState(SiteDashboardKey key);

    TemplateValues build() override;
    // Selects `value` for `name` and reloads the options of the query
    // variables whose query names it.
    void setVariable(const QString &name, const QString &value);

private:
    void invalidateDependents(const QString &name);

    SiteDashboardKey m_key;
    // What the user chose, and the dashboard the choices were made on.
    TemplateValues m_choices;
    std::optional<Dashboard> m_choicesOn;
};

// Keyed by (slug, dashboard uid); auto-disposed.
extern const Family<NotifierProvider<VariableState>, SiteDashboardKey> variableStateProvider;

// Whether `query` names the variable as $name (a plain prefix match, so $host
// also finds $hostname) or ${name}.
[[nodiscard]] bool queryMentionsVariable(const QString &query, const QString &name);

} // namespace korvo

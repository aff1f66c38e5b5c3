#pragma once
// The hub's three tabs, their labels, route locations and value keys.

#include <QString>

#include <optional>

namespace korvo {

enum class TeamTab { people, onCall, escalation };

inline constexpr TeamTab kTeamTabs[] = {TeamTab::people, TeamTab::onCall, TeamTab::escalation};

// "People", "On call", "Escalation".
[[nodiscard]] QString teamTabLabel(TeamTab tab);
// "/team", "/team?tab=oncall", "/team?tab=escalation".
[[nodiscard]] QString teamTabLocation(TeamTab tab);
// "people", "onCall", "escalation".
[[nodiscard]] QString teamTabName(TeamTab tab);
// "team-tab-" and the tab's name.
[[nodiscard]] QString teamTabKey(TeamTab tab);
// The tab of the query value "tab": "oncall" and "escalation" exactly, else people.
[[nodiscard]] TeamTab teamTabFromQuery(const std::optional<QString> &value);
// The tab of its name ("onCall", the form the router hands a screen), else people.
[[nodiscard]] TeamTab teamTabFromName(const QString &name);

} // namespace korvo

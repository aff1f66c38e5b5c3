#pragma once
// The demo scenarios section's state: the board of the demo site grouped
// into the three cards, which of the section's blocks show, and each
// scenario row's status, pill and enabled buttons, made by pure builders.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "features/site_ops/data/scenariomodels.h"
#include "features/site_ops/state/scenariotexts.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvo {

// The one board the section shows.
inline constexpr char16_t kDemoScenariosSite[] = u"demo";

// None while the demo board has no value; else the board grouped at one
// reading of the scenario clock.
extern const Provider<std::optional<ScenarioGroups>> scenarioGroupsProvider;

// The blocks' visibility: no grouped board; a grouped board; with running
// scenarios; with cooling ones; a failed refresh beside an earlier board.
extern const Provider<bool> scenarioBoardMissingProvider;
extern const Provider<bool> scenarioBoardLoadedProvider;
extern const Provider<bool> scenarioRunningCardProvider;
extern const Provider<bool> scenarioCoolingCardProvider;
extern const Provider<bool> scenarioBoardStaleProvider;

// What the section's blocks read, as one value: the groups as the board
// loads (kept while it loads again and beside a failed reload) and the age of
// the board when the state was made.
struct DemoScenariosSectionState {
    AsyncValue<ScenarioGroups> groups;
    // Whole seconds from the board's arrival to the state's clock reading, 0 when negative.
    qint64 boardAgeSeconds = 0;

    bool operator==(const DemoScenariosSectionState &) const = default;
};
extern const Provider<DemoScenariosSectionState> demoScenariosSectionStateProvider;

[[nodiscard]] DemoScenariosSectionState demoScenariosSectionState(const AsyncValue<ScenarioBoard> &board,
                                                                  const QDateTime &now);

enum class ScenarioButton { none, trigger, cancel };

// One scenario's row, before the card adds what only it knows (busy, its
// error, the disclosure).
struct ScenarioRowState {
    QString key;
    QString title;
    QString subtitle; // equipment and durations
    QString description;
    ScenarioStatus status;
    ScenarioPillParts pill;
    bool triggerAllowed = false;
    bool cancelAllowed = false;
    ScenarioButton button = ScenarioButton::none;
    // The last request is running: the row counts down on its own clock.
    bool ticking = false;

    bool operator==(const ScenarioRowState &) const = default;
};

// `clockNow` is the scenario clock now; a running row counts from it, every
// other row from the groups' time.
[[nodiscard]] ScenarioRowState scenarioRowState(const Scenario &scenario, const ScenarioGroups &groups,
                                                ScenarioCardKind kind, const QDateTime &clockNow);

} // namespace korvo

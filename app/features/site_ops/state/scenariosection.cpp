/*
 * Derives what the demo scenarios section shows from a single board. The providers watch the same
 * DemoScenarios notifier through demoBoard(), and so share its poll and its reloads. One path
 * groups the board and reduces it to yes-or-no answers for the blocks; the other keeps loading and
 * failure in the value and adds the board's age. scenarioRowState then turns one scenario of the
 * grouped board into a row.
 */
#include "features/site_ops/state/scenariosection.h"

#include "core/kernel/asyncmap.h"
#include "features/site_ops/state/demoscenarios.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const auto &demoBoard()
{
    // Converted once and kept; the family is keyed by this string, so every caller gets the same
    // site's board.
    static const QString site = QString::fromUtf16(kDemoScenariosSite);
    return demoScenariosProvider(site);
}

} // namespace

const Provider<std::optional<ScenarioGroups>> scenarioGroupsProvider(
    u"scenarioGroupsProvider"_s, [](Ref &ref) -> std::optional<ScenarioGroups> {
        const AsyncValue<ScenarioBoard> board = ref.watch(demoBoard());
        const std::function<QDateTime()> clock = ref.watch(scenarioClockProvider);
        const ScenarioBoard *value = board.valueOrNull();
        if (!value)
            return std::nullopt;
        return ScenarioGroups::of(*value, clock().toUTC());
    });

// The exact opposite of scenarioBoardLoadedProvider, as both test the same groups: one of the two
// is true at a time.
const Provider<bool> scenarioBoardMissingProvider(u"scenarioBoardMissingProvider"_s, [](Ref &ref) {
    return !ref.watch(scenarioGroupsProvider).has_value();
});

const Provider<bool> scenarioBoardLoadedProvider(u"scenarioBoardLoadedProvider"_s, [](Ref &ref) {
    return ref.watch(scenarioGroupsProvider).has_value();
});

const Provider<bool> scenarioRunningCardProvider(u"scenarioRunningCardProvider"_s, [](Ref &ref) {
    const std::optional<ScenarioGroups> groups = ref.watch(scenarioGroupsProvider);
    // The groups are tested first because they are empty until the board has a value.
    return groups && !(*groups)[ScenarioCardKind::running].isEmpty();
});

const Provider<bool> scenarioCoolingCardProvider(u"scenarioCoolingCardProvider"_s, [](Ref &ref) {
    const std::optional<ScenarioGroups> groups = ref.watch(scenarioGroupsProvider);
    return groups && !(*groups)[ScenarioCardKind::cooling].isEmpty();
});

const Provider<bool> scenarioBoardStaleProvider(u"scenarioBoardStaleProvider"_s, [](Ref &ref) {
    const AsyncValue<ScenarioBoard> board = ref.watch(demoBoard());
    // Both are needed: a failure without an earlier board is not stale but missing.
    return board.hasError() && board.hasValue();
});

DemoScenariosSectionState demoScenariosSectionState(const AsyncValue<ScenarioBoard> &board, const QDateTime &now)
{
    DemoScenariosSectionState state;
    state.groups = mapAsync(board, [&now](const ScenarioBoard &value) { return ScenarioGroups::of(value, now); });
    // A board received at 12:00:00 and judged at 12:00:42 is 42 s old; judged at 11:59:58 it is 0,
    // not -2. Without a board the age stays 0.
    if (const ScenarioBoard *value = board.valueOrNull())
        state.boardAgeSeconds = std::max<qint64>(value->receivedAt.secsTo(now), 0);
    return state;
}

const Provider<DemoScenariosSectionState> demoScenariosSectionStateProvider(
    u"demoScenariosSectionStateProvider"_s, [](Ref &ref) {
        const AsyncValue<ScenarioBoard> board = ref.watch(demoBoard());
        const std::function<QDateTime()> clock = ref.watch(scenarioClockProvider);
        // One clock reading serves both the grouping and the age, so they describe the same
        // moment.
        return demoScenariosSectionState(board, clock().toUTC());
    });

ScenarioRowState scenarioRowState(const Scenario &scenario, const ScenarioGroups &groups, ScenarioCardKind kind,
                                  const QDateTime &clockNow)
{
    const ScenarioBoard &board = groups.board;
    const std::optional<ScenarioRequest> &request = scenario.lastRequest;
    ScenarioRowState row;
    row.key = scenario.key;
    row.title = scenario.title;
    row.ticking = request && request->state == ScenarioRequestState::running;
    // Only a running row follows the live clock. The others use the time the board was grouped at,
    // so their status and cooldown agree with the card they were sorted into.
    const QDateTime now = row.ticking ? clockNow : groups.now;
    const QString durations = scenarioDurationsLabel(scenario);
    // A scenario without equipment shows its durations alone, not after a bare separator.
    row.subtitle = scenario.equipment.isEmpty() ? durations : scenario.equipment + u" · "_s + durations;
    row.description = scenario.description;
    row.status = scenarioStatusOf(scenario, board, now);
    row.pill = scenarioPillParts(row.status, scenario);
    const bool active = request && request->state.isActive();
    // The board's active scenario blocks triggering for all of them: while A runs, B cannot be
    // triggered even if B has no request of its own.
    row.triggerAllowed = !active && !board.active && !board.inCooldown(scenario, now);
    // Here active implies that a request exists, which is what allows the dereference. Once a
    // cancel has been asked for, it cannot be asked again.
    row.cancelAllowed = active && !request->cancelRequested;
    // The card decides which button is shown, the two flags above whether it may be used: a
    // running scenario whose cancel is already requested keeps its cancel button, with
    // cancelAllowed false.
    row.button = kind == ScenarioCardKind::available ? ScenarioButton::trigger
                 : kind == ScenarioCardKind::running ? ScenarioButton::cancel
                                                     : ScenarioButton::none;
    return row;
}

} // namespace korvo

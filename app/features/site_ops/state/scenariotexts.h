#pragma once
// The words of the demo scenarios: each scenario's status with its tone, its
// durations, the pill's split of the status, and the section's fixed texts
// and failure sentences.

#include "features/site_ops/data/scenariomodels.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>

namespace korvo {

enum class ScenarioTone { idle, pending, running, recovering, cooldown, rejected };

struct ScenarioStatus {
    QString text;
    ScenarioTone tone = ScenarioTone::idle;
    bool operator==(const ScenarioStatus &) const = default;
};

// The status of `scenario` on `board` at device time `now`.
[[nodiscard]] ScenarioStatus scenarioStatusOf(const Scenario &scenario, const ScenarioBoard &board,
                                              const QDateTime &now);

// "45 s", "2 min", "1.5 min", "1.7 min".
[[nodiscard]] QString scenarioMinutesLabel(std::chrono::seconds duration);
// "5 min run · 1.5 min recovery · 30 min cooldown".
[[nodiscard]] QString scenarioDurationsLabel(const Scenario &scenario);
// "0:05", "12:34", "75:00"; a negative time reads 0:00.
[[nodiscard]] QString scenarioClockLabel(std::chrono::milliseconds duration);

// A status as the row's pill shows it: a label and an optional detail.
struct ScenarioPillParts {
    QString label;
    std::optional<QString> detail;
    bool operator==(const ScenarioPillParts &) const = default;
};
[[nodiscard]] ScenarioPillParts scenarioPillParts(const ScenarioStatus &status, const Scenario &scenario);

// The sentence the section shows for a failure of loading, triggering or cancelling.
[[nodiscard]] QString scenarioErrorText(std::exception_ptr error);

namespace scenariotexts {
inline constexpr char16_t sectionTitle[] = u"Demo scenarios";
inline constexpr char16_t sectionDescription[] = u"Simulated faults on the demo plant. One scenario runs at a time.";
inline constexpr char16_t runningHeader[] = u"Running";
inline constexpr char16_t availableHeader[] = u"Available";
inline constexpr char16_t coolingHeader[] = u"Cooling down";
inline constexpr char16_t loadFailed[] = u"Couldn't load scenarios";
inline constexpr char16_t loading[] = u"Loading scenarios…";
inline constexpr char16_t retry[] = u"Retry";
inline constexpr char16_t retrySpoken[] = u"Retry loading scenarios";
inline constexpr char16_t nothingToTrigger[] = u"Nothing to trigger right now";
inline constexpr char16_t nothingToTriggerWhy[] = u"Every scenario is running or cooling down";
inline constexpr char16_t noScenarios[] = u"No scenarios in this seed";
inline constexpr char16_t noScenariosWhy[] = u"The demo replay engine has nothing to trigger";
inline constexpr char16_t whatHappens[] = u"What happens";
inline constexpr char16_t trigger[] = u"Trigger";
inline constexpr char16_t cancel[] = u"Cancel";

// "Not refreshing · last update 12 s ago"; a negative age reads 0.
[[nodiscard]] QString staleTitle(qint64 ageSeconds);
// "Trigger <title>?" and the confirmation's message.
[[nodiscard]] QString confirmTitle(const Scenario &scenario);
[[nodiscard]] QString confirmMessage(const Scenario &scenario);
// "<title> requested", "<title> cancel requested".
[[nodiscard]] QString triggered(const Scenario &scenario);
[[nodiscard]] QString cancelRequested(const Scenario &scenario);
} // namespace scenariotexts

} // namespace korvo

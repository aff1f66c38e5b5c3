/*
 * Builds hero states from counts or explicit values and reads fields back out of whichever case
 * the variant holds. The accessors visit the variant and answer 0 or an empty string for a case
 * without the field, so callers need not check the kind first. LumoHeroStates repeats the
 * construction as invokable functions for QML.
 */
#include "design_system/components/hero/lumoherostate.h"

namespace korvo::ds {

namespace {

// Joins several lambdas into one visitor. A lambda naming a case wins over the generic auto one,
// which therefore acts as the fallback.
template<typename... F>
struct Overload : F...
{
    using F::operator()...;
};

// Spelled out for clang before 17, which deduces no aggregate's arguments.
template<typename... F>
Overload(F...) -> Overload<F...>;

} // namespace

LumoHeroState LumoHeroState::fromCounts(int alarmCount, int healthyCount, int warningCount,
                                        const std::optional<QString> &worstLabel)
{
    // The tests run from no data to alarm, so each later one can rely on the earlier ones. With 0
    // alarms, 5 healthy and 2 warnings the first two fail and the third gives a warning holding 5
    // and 2. Note that alarms come first in the parameters but after the warnings in the alarm
    // case.
    if (alarmCount == 0 && healthyCount == 0 && warningCount == 0)
        return LumoHeroNoData{};
    if (alarmCount < 1 && warningCount < 1)
        return LumoHeroHealthy{healthyCount};
    if (alarmCount < 1)
        return LumoHeroWarning{healthyCount, warningCount};
    return LumoHeroAlarm{healthyCount, warningCount, alarmCount, worstLabel.value_or(QString())};
}

int LumoHeroState::healthyCount() const
{
    // The fallback reads healthyCount, so a new case without that field fails to compile until it
    // is listed here.
    return std::visit(Overload{[](const LumoHeroLoading &) { return 0; }, [](const LumoHeroNoData &) { return 0; },
                               [](const auto &s) { return s.healthyCount; }},
                      m_case);
}

int LumoHeroState::warningCount() const
{
    // Here the fallback is 0, so a new case that carries warnings must be added by hand or its
    // count is silently lost; alarmCount works the same way.
    return std::visit(Overload{[](const LumoHeroOffline &s) { return s.warningCount; },
                               [](const LumoHeroStale &s) { return s.warningCount; },
                               [](const LumoHeroAlarm &s) { return s.warningCount; },
                               [](const LumoHeroWarning &s) { return s.warningCount; },
                               [](const auto &) { return 0; }},
                      m_case);
}

int LumoHeroState::alarmCount() const
{
    return std::visit(Overload{[](const LumoHeroOffline &s) { return s.alarmCount; },
                               [](const LumoHeroStale &s) { return s.alarmCount; },
                               [](const LumoHeroAlarm &s) { return s.alarmCount; },
                               [](const auto &) { return 0; }},
                      m_case);
}

QString LumoHeroState::asOf() const
{
    const auto *stale = std::get_if<LumoHeroStale>(&m_case);
    return stale ? stale->asOf : QString();
}

QString LumoHeroState::worstLabel() const
{
    const auto *alarm = std::get_if<LumoHeroAlarm>(&m_case);
    return alarm ? alarm->worstLabel : QString();
}

bool LumoHeroState::isLive() const
{
    return std::holds_alternative<LumoHeroAlarm>(m_case) || std::holds_alternative<LumoHeroWarning>(m_case)
           || std::holds_alternative<LumoHeroHealthy>(m_case);
}

LumoHeroState LumoHeroStates::loading() { return LumoHeroLoading{}; }
LumoHeroState LumoHeroStates::noData() { return LumoHeroNoData{}; }
LumoHeroState LumoHeroStates::offline(int healthy, int warning, int alarm)
{
    return LumoHeroOffline{healthy, warning, alarm};
}
LumoHeroState LumoHeroStates::stale(const QString &asOf, int healthy, int warning, int alarm)
{
    return LumoHeroStale{asOf, healthy, warning, alarm};
}
LumoHeroState LumoHeroStates::alarm(int healthy, int warning, int alarm, const QString &worstLabel)
{
    return LumoHeroAlarm{healthy, warning, alarm, worstLabel};
}
LumoHeroState LumoHeroStates::warning(int healthy, int warning) { return LumoHeroWarning{healthy, warning}; }
LumoHeroState LumoHeroStates::healthy(int healthy) { return LumoHeroHealthy{healthy}; }
LumoHeroState LumoHeroStates::fromCounts(int alarm, int healthy, int warning, const QString &worstLabel)
{
    // The label arrives as a string, so an omitted one is passed on as empty, which gives the same
    // alarm as no label.
    return LumoHeroState::fromCounts(alarm, healthy, warning, worstLabel);
}

} // namespace korvo::ds

#include "moc_lumoherostate.cpp"

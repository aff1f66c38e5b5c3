#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <type_traits>
#include <variant>

namespace korvo::ds {

// The seven cases of what the overview hands the health hero. Counts are
// non-negative; alarm, warning and healthy are the live cases.
struct LumoHeroLoading
{
    friend bool operator==(const LumoHeroLoading &, const LumoHeroLoading &) = default;
};
struct LumoHeroNoData
{
    friend bool operator==(const LumoHeroNoData &, const LumoHeroNoData &) = default;
};
struct LumoHeroOffline
{
    int healthyCount = 0;
    int warningCount = 0;
    int alarmCount = 0;
    friend bool operator==(const LumoHeroOffline &, const LumoHeroOffline &) = default;
};
struct LumoHeroStale
{
    QString asOf;
    int healthyCount = 0;
    int warningCount = 0;
    int alarmCount = 0;
    friend bool operator==(const LumoHeroStale &, const LumoHeroStale &) = default;
};
struct LumoHeroAlarm
{
    int healthyCount = 0;
    int warningCount = 0;
    int alarmCount = 0;
    QString worstLabel;
    friend bool operator==(const LumoHeroAlarm &, const LumoHeroAlarm &) = default;
};
struct LumoHeroWarning
{
    int healthyCount = 0;
    int warningCount = 0;
    friend bool operator==(const LumoHeroWarning &, const LumoHeroWarning &) = default;
};
struct LumoHeroHealthy
{
    int healthyCount = 0;
    friend bool operator==(const LumoHeroHealthy &, const LumoHeroHealthy &) = default;
};

// QML compares the case through LumoHeroKind.Loading and so on.
namespace LumoHeroKindNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(LumoHeroKind)
enum class LumoHeroKind { Loading, NoData, Offline, Stale, Alarm, Warning, Healthy };
Q_ENUM_NS(LumoHeroKind)
} // namespace LumoHeroKindNs
using LumoHeroKind = LumoHeroKindNs::LumoHeroKind;

// One immutable case of the family. QML holds it as a value and reads its
// kind and counts; counts a case does not carry read as 0.
class LumoHeroState
{
    Q_GADGET
    QML_VALUE_TYPE(lumoHeroState)
    Q_PROPERTY(korvo::ds::LumoHeroKindNs::LumoHeroKind kind READ kind CONSTANT)
    Q_PROPERTY(int healthyCount READ healthyCount CONSTANT)
    Q_PROPERTY(int warningCount READ warningCount CONSTANT)
    Q_PROPERTY(int alarmCount READ alarmCount CONSTANT)
    Q_PROPERTY(QString asOf READ asOf CONSTANT)
    Q_PROPERTY(QString worstLabel READ worstLabel CONSTANT)
    Q_PROPERTY(bool live READ isLive CONSTANT)

public:
    using Case = std::variant<LumoHeroLoading, LumoHeroNoData, LumoHeroOffline, LumoHeroStale, LumoHeroAlarm,
                              LumoHeroWarning, LumoHeroHealthy>;

    LumoHeroState() = default;
    // Any case converts to the state that holds it.
    template<typename T>
        requires std::is_constructible_v<Case, T>
    LumoHeroState(T value) // NOLINT(google-explicit-constructor)
        : m_case(std::move(value))
    {
    }

    // No data when all three are 0; healthy without alarms and warnings;
    // warning without alarms; else an alarm (empty label when none is given).
    [[nodiscard]] static LumoHeroState fromCounts(int alarmCount, int healthyCount, int warningCount,
                                                  const std::optional<QString> &worstLabel = std::nullopt);

    [[nodiscard]] const Case &value() const { return m_case; }
    [[nodiscard]] LumoHeroKind kind() const { return LumoHeroKind(m_case.index()); }
    [[nodiscard]] int healthyCount() const;
    [[nodiscard]] int warningCount() const;
    [[nodiscard]] int alarmCount() const;
    [[nodiscard]] QString asOf() const;
    [[nodiscard]] QString worstLabel() const;
    [[nodiscard]] bool isLive() const;

    friend bool operator==(const LumoHeroState &, const LumoHeroState &) = default;

private:
    Case m_case = LumoHeroLoading{};
};

// QML makes states through this singleton: LumoHeroStates.fromCounts(...).
class LumoHeroStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit LumoHeroStates(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE [[nodiscard]] static korvo::ds::LumoHeroState loading();
    Q_INVOKABLE [[nodiscard]] static korvo::ds::LumoHeroState noData();
    Q_INVOKABLE [[nodiscard]] static korvo::ds::LumoHeroState offline(int healthy, int warning, int alarm);
    Q_INVOKABLE [[nodiscard]] static korvo::ds::LumoHeroState stale(const QString &asOf, int healthy, int warning,
                                                                   int alarm);
    Q_INVOKABLE [[nodiscard]] static korvo::ds::LumoHeroState alarm(int healthy, int warning, int alarm,
                                                                   const QString &worstLabel);
    Q_INVOKABLE [[nodiscard]] static korvo::ds::LumoHeroState warning(int healthy, int warning);
    Q_INVOKABLE [[nodiscard]] static korvo::ds::LumoHeroState healthy(int healthy);
    Q_INVOKABLE [[nodiscard]] static korvo::ds::LumoHeroState fromCounts(int alarm, int healthy, int warning,
                                                                        const QString &worstLabel = {});
};

} // namespace korvo::ds

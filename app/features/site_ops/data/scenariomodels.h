#pragma once
// The demo plant's scenario board as the backend sends it: the scenarios
// with their last run request, the run that is active on the plant and the
// backend's clock. The reader is strict where the board's meaning depends on
// it (keys, request ids and states, times) and lenient elsewhere. Times are
// judged against the backend's clock carried forward by the device's.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <chrono>
#include <optional>

namespace korvo {

// The state of one run request, with its wire word.
class ScenarioRequestState {
public:
    enum Value : quint8 { requested, running, recovering, done, cancelled, rejected };

    constexpr ScenarioRequestState(Value value = requested)
        : m_value(value)
    {
    }
    // The state whose wire word is exactly `word`; any other word throws a
    // FormatError "Unknown scenario state "<word>"".
    [[nodiscard]] static ScenarioRequestState parse(const QString &word);

    [[nodiscard]] constexpr Value value() const { return m_value; }
    [[nodiscard]] QString wire() const;
    // Requested, running or recovering.
    [[nodiscard]] constexpr bool isActive() const
    {
        return m_value == requested || m_value == running || m_value == recovering;
    }
    friend constexpr bool operator==(ScenarioRequestState a, ScenarioRequestState b) = default;

private:
    Value m_value;
};

struct ScenarioRequestDetail {
    std::optional<QString> reason;  // why a request was rejected
    std::optional<QString> waiting; // "another_active", "live_edge" or another word as it came
    bool operator==(const ScenarioRequestDetail &) const = default;
};

struct ScenarioRequest {
    ScenarioRequestState state;
    bool cancelRequested = false;
    std::optional<qint64> t0Ms; // epoch milliseconds (UTC) at which the run started
    ScenarioRequestDetail detail;
    bool operator==(const ScenarioRequest &) const = default;
};

struct Scenario {
    QString key;
    QString title;
    QString equipment;
    QString description;
    std::chrono::seconds runTime{0};
    std::chrono::seconds recoveryTime{0};
    std::chrono::seconds cooldownTime{0};
    std::optional<ScenarioRequest> lastRequest;
    std::optional<QDateTime> cooldownUntil; // UTC
    bool operator==(const Scenario &) const = default;
};

// The run active on the plant right now; the screens use only that there is one.
struct ActiveScenario {
    QString key;
    ScenarioRequestState state;
    bool operator==(const ActiveScenario &) const = default;

    // Reads the "active" object; a missing or mistyped required key, a bad
    // time or an unknown state throws a FormatError.
    [[nodiscard]] static ActiveScenario fromJson(const QJsonObject &json);
};

// How far the backend's clock may stand from the device's before the board's
// times are no longer judged against it.
inline constexpr std::chrono::hours kScenarioClockTrust{24};

class ScenarioBoard {
public:
    QList<Scenario> scenarios;
    std::optional<ActiveScenario> active;
    QDateTime serverTime; // UTC
    QDateTime receivedAt; // UTC: the device clock when the answer arrived

    // Reads an answer that arrived at `receivedAt`; a malformed element
    // throws a FormatError naming what was wrong, and the whole board fails.
    [[nodiscard]] static ScenarioBoard fromJson(const QJsonObject &json, const QDateTime &receivedAt);

    // The backend's clock at device time `now`: the server time carried
    // forward by what passed on the device since the answer.
    [[nodiscard]] QDateTime serverNow(const QDateTime &now) const;
    // Whether the server time lies within a day of the device's clock at arrival.
    [[nodiscard]] bool clockTrusted() const;
    // Has a cooldown-until after serverNow(now).
    [[nodiscard]] bool inCooldown(const Scenario &scenario, const QDateTime &now) const;
    // The run time left of a running request with a t0; none otherwise.
    [[nodiscard]] std::optional<std::chrono::milliseconds> remaining(const Scenario &scenario,
                                                                     const QDateTime &now) const;
    [[nodiscard]] bool hasScenarios() const { return !scenarios.isEmpty(); }

    bool operator==(const ScenarioBoard &) const = default;
};

enum class ScenarioCardKind { running, available, cooling };

// The board's scenarios in the three cards, each in board order, as judged at `now`.
class ScenarioGroups {
public:
    ScenarioBoard board;
    QDateTime now;
    std::array<QList<Scenario>, 3> lists;

    [[nodiscard]] static ScenarioGroups of(const ScenarioBoard &board, const QDateTime &now);
    [[nodiscard]] const QList<Scenario> &operator[](ScenarioCardKind kind) const { return lists[size_t(kind)]; }

    bool operator==(const ScenarioGroups &) const = default;
};

// What trigger and cancel answer: only checked for validity.
struct ScenarioReceipt {
    QString key;
    ScenarioRequestState state;

    // {"request": {"id": number, "key": string, "state": known word,
    // "cancel_requested": present}}; anything else throws a FormatError.
    [[nodiscard]] static ScenarioReceipt fromJson(const QJsonValue &body);
};

// The failure body of a scenario call. Read leniently: a refusal stays a
// refusal whatever else its body holds.
struct ScenarioFailureBody {
    std::optional<QString> detail; // a flat "detail" text
    std::optional<ActiveScenario> active;
    std::optional<QDateTime> cooldownUntil;

    [[nodiscard]] static ScenarioFailureBody fromJson(const QJsonValue &body);
};

} // namespace korvo

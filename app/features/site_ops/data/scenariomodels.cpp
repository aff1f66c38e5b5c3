/*
 * Turns the backend's scenario JSON into value types and answers time questions about them. Small
 * helpers do the checking: the require functions throw a FormatError that names the place, while
 * the optional ones fall back to a default. ScenarioBoard::fromJson builds a board from them and
 * records both the server's time and the device's arrival time; serverNow combines the two, and
 * the cooldown, remaining time and grouping are judged from that. A failure body goes through the
 * same readers, but there a malformed part is dropped instead of thrown.
 */
#include "features/site_ops/data/scenariomodels.h"

#include "core/network/httpfailure.h"

#include <QJsonArray>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Must keep the order of ScenarioRequestState::Value: parse turns an index here into a state and
// wire turns a state back into an index. "recovering" at index 2 is the enum's value 2.
constexpr std::array<const char *, 6> kWireWords{"requested", "running", "recovering", "done", "cancelled", "rejected"};

// Epoch milliseconds of ±100,000,000 days: the range of a JavaScript date,
// far inside what QDateTime and the arithmetic below can hold.
constexpr double kEpochMsLimit = 8.64e15;
// Durations beyond about a century are cut to it.
constexpr double kSecondsLimit = 3.2e9;

// Being noreturn, it lets callers go straight on to use the checked value, as requireTime does
// when it dereferences its optional.
[[noreturn]] void malformed(const QString &message)
{
    throw FormatError(message.toStdString());
}

// A number with its fraction cut, held inside ±limit.
qint64 wholeNumber(double value, double limit)
{
    // Clamping would not remove a NaN, and casting one to an integer is undefined. Infinities also
    // become 0 here, not the limit.
    if (!std::isfinite(value))
        return 0;
    // The clamp comes before the cast because a double outside the qint64 range has no defined
    // result. With a limit of 1000, 90.7 gives 90, -1.9 gives -1 and 5000 gives 1000.
    return static_cast<qint64>(std::trunc(std::clamp(value, -limit, limit)));
}

// An ISO-8601 text as UTC; one without a zone is the device's local time.
std::optional<QDateTime> parseTime(const QString &text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

// The throwing form of parseTime, for times whose damage must fail the whole read; `what` ends up
// in the message.
QDateTime requireTime(const QString &text, const QString &what)
{
    const std::optional<QDateTime> parsed = parseTime(text);
    if (!parsed)
        malformed(u"Bad time \"%1\" in %2"_s.arg(text, what));
    return *parsed;
}

// Optional keys of a stated type: missing (or null) passes, another type fails.
void requireType(const QJsonObject &json, const char *key, QJsonValue::Type type, const QString &what)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull() || value.type() == type)
        return;
    malformed(u"\"%1\" of %2 is not a %3"_s.arg(QLatin1String(key), what,
                                                type == QJsonValue::String ? u"text"_s
                                                : type == QJsonValue::Double ? u"number"_s
                                                                             : u"object"_s));
}

// An optional time key: missing or null passes; present, it must be a text that parses.
void requireOptionalTime(const QJsonObject &json, const char *key, const QString &what)
{
    requireType(json, key, QJsonValue::String, what);
    const QJsonValue value = json.value(QLatin1String(key));
    // Parsed for the check alone; the time itself is not kept.
    if (value.isString())
        (void)requireTime(value.toString(), what);
}

double requireNumber(const QJsonObject &json, const char *key, const QString &what)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble())
        malformed(u"\"%1\" of %2 is missing or not a number"_s.arg(QLatin1String(key), what));
    return value.toDouble();
}

QString requireText(const QJsonObject &json, const char *key, const QString &what)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        malformed(u"\"%1\" of %2 is missing or not text"_s.arg(QLatin1String(key), what));
    return value.toString();
}

// A value of another type counts as missing here. Where that must be an error, the caller runs
// requireType first, as detailFromJson does.
std::optional<QString> optionalText(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// A missing or mistyped duration reads as zero instead of failing the board.
std::chrono::seconds seconds(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return std::chrono::seconds(value.isDouble() ? wholeNumber(value.toDouble(), kSecondsLimit) : 0);
}

ScenarioRequestDetail detailFromJson(const QJsonObject &json, const QString &what)
{
    requireType(json, "reason", QJsonValue::String, what);
    requireType(json, "waiting", QJsonValue::String, what);
    // Checked for its type but not stored.
    requireType(json, "cancel_ms", QJsonValue::Double, what);
    return ScenarioRequestDetail{optionalText(json, "reason"), optionalText(json, "waiting")};
}

// The id, the three times and requested_by are validated and then dropped, yet a bad one still
// throws and so fails the whole board. The state, the cancel flag, t0 and the detail are what is
// kept.
ScenarioRequest requestFromJson(const QJsonObject &json, const QString &what)
{
    (void)requireNumber(json, "id", what);
    ScenarioRequest request;
    request.state = ScenarioRequestState::parse(requireText(json, "state", what));
    requireOptionalTime(json, "requested_at", what);
    requireOptionalTime(json, "started_at", what);
    requireOptionalTime(json, "finished_at", what);
    requireType(json, "requested_by", QJsonValue::String, what);
    // True for the JSON literal true alone: a missing key, null, 1 or "true" all read as false.
    request.cancelRequested = json.value("cancel_requested"_L1) == QJsonValue(true);
    requireType(json, "t0_ms", QJsonValue::Double, what);
    const QJsonValue t0 = json.value("t0_ms"_L1);
    // Without a t0 the field stays empty, and remaining() then has no countdown to give.
    if (t0.isDouble())
        request.t0Ms = wholeNumber(t0.toDouble(), kEpochMsLimit);
    const QJsonValue detail = json.value("detail"_L1);
    // A detail that is not an object is ignored, but once it is one, its keys must have the right
    // types.
    if (detail.isObject())
        request.detail = detailFromJson(detail.toObject(), what);
    return request;
}

Scenario scenarioFromJson(const QJsonObject &json, qsizetype index)
{
    // Errors name the scenario by its position until the key has been read, and by the key from
    // then on.
    const QString where = u"scenario %1"_s.arg(index);
    Scenario scenario;
    scenario.key = requireText(json, "key", where);
    const QString what = u"scenario \"%1\""_s.arg(scenario.key);
    scenario.title = optionalText(json, "title").value_or(scenario.key);
    scenario.equipment = optionalText(json, "equipment").value_or(QString());
    scenario.description = optionalText(json, "description").value_or(QString());
    scenario.runTime = seconds(json, "duration_s");
    scenario.recoveryTime = seconds(json, "recovery_s");
    scenario.cooldownTime = seconds(json, "cooldown_s");
    const QJsonValue last = json.value("last_request"_L1);
    // Anything but an object means no request so far; an object must be valid in full.
    if (last.isObject())
        scenario.lastRequest = requestFromJson(last.toObject(), u"the last request of "_s + what);
    const QJsonValue cooldown = json.value("cooldown_until"_L1);
    // A text that is no time throws, while a value of another type reads as no cooldown.
    if (cooldown.isString())
        scenario.cooldownUntil = requireTime(cooldown.toString(), u"the cooldown of "_s + what);
    return scenario;
}

} // namespace

ScenarioRequestState ScenarioRequestState::parse(const QString &word)
{
    for (size_t i = 0; i < kWireWords.size(); ++i) {
        // The comparison is case-sensitive, so "Running" is rejected.
        if (word == QLatin1String(kWireWords[i]))
            return ScenarioRequestState(Value(i));
    }
    throw FormatError((u"Unknown scenario state \""_s + word + u'"').toStdString());
}

QString ScenarioRequestState::wire() const
{
    return QLatin1String(kWireWords[size_t(m_value)]);
}

// ScenarioBoard::fromJson lets the FormatError through, so a bad active run fails the board;
// ScenarioFailureBody::fromJson catches it.
ActiveScenario ActiveScenario::fromJson(const QJsonObject &json)
{
    const QString what = u"the active scenario"_s;
    (void)requireNumber(json, "id", what);
    ActiveScenario active;
    active.key = requireText(json, "key", what);
    active.state = ScenarioRequestState::parse(requireText(json, "state", what));
    requireType(json, "t0_ms", QJsonValue::Double, what);
    requireOptionalTime(json, "started_at", what);
    requireType(json, "requested_by", QJsonValue::String, what);
    const QJsonValue detail = json.value("detail"_L1);
    // Read to validate the detail's types; the result is discarded.
    if (detail.isObject())
        (void)detailFromJson(detail.toObject(), what);
    return active;
}

ScenarioBoard ScenarioBoard::fromJson(const QJsonObject &json, const QDateTime &receivedAt)
{
    ScenarioBoard board;
    // Set before the server time is read, because that falls back to it.
    board.receivedAt = receivedAt.toUTC();
    const QJsonValue list = json.value("scenarios"_L1);
    // A missing or null list leaves the board empty; any other type that is not an array throws.
    if (list.isArray()) {
        const QJsonArray array = list.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!array.at(i).isObject())
                malformed(u"scenario %1 is not an object"_s.arg(i));
            board.scenarios.append(scenarioFromJson(array.at(i).toObject(), i));
        }
    } else if (!list.isUndefined() && !list.isNull()) {
        malformed(u"\"scenarios\" is not a list"_s);
    }
    const QJsonValue active = json.value("active"_L1);
    if (active.isObject())
        board.active = ActiveScenario::fromJson(active.toObject());
    const QJsonValue serverTime = json.value("server_time"_L1);
    // Without a server time the skew is zero, so clockTrusted() holds and serverNow(now) equals
    // `now`.
    board.serverTime = serverTime.isString() ? requireTime(serverTime.toString(), u"the board's server time"_s)
                                             : board.receivedAt;
    return board;
}

// With a server time of 12:00:05 received at 12:00:00, a `now` of 12:00:30 gives 12:00:35. A
// constant offset between the two clocks therefore cancels out.
QDateTime ScenarioBoard::serverNow(const QDateTime &now) const
{
    return serverTime.addMSecs(receivedAt.msecsTo(now));
}

bool ScenarioBoard::clockTrusted() const
{
    // The skew is taken at arrival, in either direction, so the verdict does not change while a
    // board is held. Exactly 24 hours still counts as trusted.
    const qint64 skewMs = std::abs(receivedAt.msecsTo(serverTime));
    return skewMs <= std::chrono::duration_cast<std::chrono::milliseconds>(kScenarioClockTrust).count();
}

// A server time more than a day from the device's clock is taken as a broken
// clock rather than a far-off one: what the board times against it reads as
// over (no cooldown, no run time left), so the section never counts down
// days or holds a scenario back on a clock nobody can check. The backend
// still refuses a trigger that its own clock forbids.
bool ScenarioBoard::inCooldown(const Scenario &scenario, const QDateTime &now) const
{
    if (!scenario.cooldownUntil || !clockTrusted())
        return false;
    // A cooldown that ends exactly at serverNow(now) is already over.
    return *scenario.cooldownUntil > serverNow(now);
}

std::optional<std::chrono::milliseconds> ScenarioBoard::remaining(const Scenario &scenario, const QDateTime &now) const
{
    const std::optional<ScenarioRequest> &request = scenario.lastRequest;
    // Checked before the clock, so an untrusted clock yields zero for a run that could be timed
    // and no value for everything else.
    if (!request || request->state != ScenarioRequestState::running || !request->t0Ms)
        return std::nullopt;
    if (!clockTrusted())
        return std::chrono::milliseconds(0);
    // With t0 at 1,000,000 ms and a run time of 60 s the end is 1,060,000; at a server time of
    // 1,045,000 that leaves 15,000 ms. The limits applied while reading keep this sum far from
    // overflowing.
    const qint64 endMs = *request->t0Ms + std::chrono::duration_cast<std::chrono::milliseconds>(scenario.runTime).count();
    const qint64 left = endMs - serverNow(now).toMSecsSinceEpoch();
    // A run past its end stays at zero until the backend reports its next state.
    return std::chrono::milliseconds(std::max<qint64>(left, 0));
}

ScenarioGroups ScenarioGroups::of(const ScenarioBoard &board, const QDateTime &now)
{
    ScenarioGroups groups;
    groups.board = board;
    groups.now = now;
    for (const Scenario &scenario : board.scenarios) {
        ScenarioCardKind kind = ScenarioCardKind::available;
        // An active request wins over a cooldown, so each scenario lands in exactly one list.
        // Requested and recovering ones share the running card.
        if (scenario.lastRequest && scenario.lastRequest->state.isActive())
            kind = ScenarioCardKind::running;
        else if (board.inCooldown(scenario, now))
            kind = ScenarioCardKind::cooling;
        // The kind is the list's index, so a new ScenarioCardKind needs a larger `lists` array.
        groups.lists[size_t(kind)].append(scenario);
    }
    return groups;
}

ScenarioReceipt ScenarioReceipt::fromJson(const QJsonValue &body)
{
    // A missing body counts as an empty object, which has no request.
    const QJsonObject json = body.toObject();
    const QJsonValue request = json.value("request"_L1);
    if (!request.isObject())
        malformed(u"the answer has no request"_s);
    const QJsonObject object = request.toObject();
    const QString what = u"the answer's request"_s;
    (void)requireNumber(object, "id", what);
    ScenarioReceipt receipt;
    receipt.key = requireText(object, "key", what);
    receipt.state = ScenarioRequestState::parse(requireText(object, "state", what));
    // Presence is enough here: the value is not read, and even null passes.
    if (!object.contains("cancel_requested"_L1))
        malformed(u"\"cancel_requested\" of %1 is missing"_s.arg(what));
    return receipt;
}

ScenarioFailureBody ScenarioFailureBody::fromJson(const QJsonValue &body)
{
    ScenarioFailureBody failure;
    const QJsonObject json = body.toObject();
    failure.detail = optionalText(json, "detail");
    const QJsonValue active = json.value("active"_L1);
    if (active.isObject()) {
        // A malformed active run must not replace the refusal being reported with a FormatError,
        // so it is left out and the detail already read survives.
        try {
            failure.active = ActiveScenario::fromJson(active.toObject());
        } catch (const FormatError &) {
            failure.active.reset();
        }
    }
    const QJsonValue cooldown = json.value("cooldown_until"_L1);
    // Uses parseTime instead of requireTime, so a bad time leaves the field empty.
    if (cooldown.isString())
        failure.cooldownUntil = parseTime(cooldown.toString());
    return failure;
}

} // namespace korvo

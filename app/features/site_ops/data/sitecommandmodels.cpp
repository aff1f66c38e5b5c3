/*
 * Reads decoded JSON top-down into plain value structs. A list reader hands its array to
 * objectsOf, which calls fromJson on each object entry, and nested arrays go the same way; kind
 * and status words become enums by exact match. No state is kept between calls, so the readers can
 * run in any order. Inside a reader, derived fields such as armedReady come after the fields they
 * are worked out from.
 */
#include "features/site_ops/data/sitecommandmodels.h"

#include "core/json/lenientjson.h"
#include "features/stepup/data/stepupmodels.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QLoggingCategory>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcSiteCommands, "korvo.siteops")

// Truncated toward zero for a number, else 0.
int asInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = std::trunc(value.toDouble());
    // Checked before the cast, since converting a double outside int's range is undefined
    // behaviour. Out-of-range numbers are not clamped: 2147483647.9 truncates to 2147483647 and
    // passes, 2147483648 gives 0.
    if (!std::isfinite(d) || d > double(std::numeric_limits<int>::max()) || d < double(std::numeric_limits<int>::min()))
        return 0;
    return int(d);
}

// The object entries of `key`, each read by T::fromJson; every other entry
// is skipped and logged, so one bad entry loses only itself.
// `skipped`, when given, counts the entries left out.
template<typename T>
QList<T> objectsOf(const QJsonObject &json, const QString &key, const char *what, int *skipped = nullptr)
{
    const QJsonValue value = json.value(key);
    // A missing key or a non-array gives an empty list without a log line, and `skipped` stays as
    // it was.
    if (!value.isArray())
        return {};
    const QJsonArray array = value.toArray();
    QList<T> out;
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (array.at(i).isObject()) {
            out.append(T::fromJson(array.at(i).toObject()));
        } else {
            // The index is that of the received array: in [{}, 5, {}] the 5 is logged as entry 1,
            // and the last object lands at index 1 of the result.
            qCWarning(lcSiteCommands).noquote() << what << u"entry %1 of \"%2\" is not an object; skipped"_s.arg(i).arg(key);
            if (skipped)
                ++*skipped;
        }
    }
    return out;
}

// Entries that are not strings are dropped without a log line: ["a", 3, "b"] gives a and b.
QStringList textsOf(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &entry : value.toArray()) {
        if (entry.isString())
            out << entry.toString();
    }
    return out;
}

// Absent keys read as null, as the wire's "exactly as received" keeps it.
QJsonValue rawOf(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // Qt holds Undefined and Null to be unequal, so without this an absent key and an explicit
    // null would make otherwise equal structs differ.
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

} // namespace

CommandStepKind commandStepKindOf(const QString &kind)
{
    if (kind == "relay"_L1)
        return CommandStepKind::relay;
    if (kind == "co"_L1)
        return CommandStepKind::co;
    if (kind == "plc_write"_L1)
        return CommandStepKind::plcWrite;
    return CommandStepKind::unknown;
}

PlcTagExpectation PlcTagExpectation::fromJson(const QJsonObject &json)
{
    return {jsonTextForm(json.value("tag"_L1)), rawOf(json, u"equals"_s)};
}

std::optional<PlcWriteConfig> PlcWriteConfig::fromWire(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    PlcWriteConfig config;
    config.tag = jsonTextForm(json.value("tag"_L1));
    config.value = rawOf(json, u"value"_s);
    config.preconditions = objectsOf<PlcTagExpectation>(json, u"preconditions"_s, "PLC config:");
    config.verify = objectsOf<PlcTagExpectation>(json, u"verify"_s, "PLC config:");
    return config;
}

CommandStep CommandStep::fromJson(const QJsonObject &json)
{
    CommandStep step;
    step.position = asInteger(json.value("position"_L1));
    step.label = jsonTextForm(json.value("label"_L1));
    step.deviceName = jsonTextForm(json.value("device_name"_L1));
    // Kept as text and classified on demand by stepKind(), so an unknown kind keeps its own word.
    step.kind = jsonTextForm(json.value("kind"_L1));
    step.mode = jsonTextForm(json.value("mode"_L1));
    step.n = asInteger(json.value("n"_L1));
    step.plc = PlcWriteConfig::fromWire(json.value("plc"_L1));
    return step;
}

SiteCommand SiteCommand::fromJson(const QJsonObject &json)
{
    SiteCommand command;
    command.id = jsonTextForm(json.value("id"_L1));
    command.label = jsonTextForm(json.value("label"_L1));
    command.description = jsonTextForm(json.value("description"_L1));
    command.steps = objectsOf<CommandStep>(json, u"steps"_s, "Command step:");
    command.confirmationText = jsonTextForm(json.value("confirmation_text"_L1));
    const QJsonValue armed = json.value("armed_ready"_L1);
    if (armed.isUndefined() || armed.isNull()) {
        // Without a verdict from the backend the steps decide, so they must be read before this.
        // Relay and co steps give true; a single plc_write or unknown kind gives false. An empty
        // list gives true, as std::all_of does for an empty range.
        command.armedReady = std::all_of(command.steps.cbegin(), command.steps.cend(), [](const CommandStep &s) {
            const CommandStepKind kind = s.stepKind();
            return kind == CommandStepKind::relay || kind == CommandStepKind::co;
        });
    } else {
        command.armedReady = jsonIsTrue(armed);
    }
    command.armedReasons = textsOf(json.value("armed_reasons"_L1));
    command.floor = parseCommandFloor(json.value("min_role"_L1));
    return command;
}

CommandFactors CommandFactors::fromJson(const QJsonObject &json)
{
    return {jsonIsTrue(json.value("ready"_L1))};
}

SiteCommandList SiteCommandList::fromJson(const QJsonObject &json)
{
    SiteCommandList list;
    list.commands = objectsOf<SiteCommand>(json, u"commands"_s, "Site command:");
    const QJsonValue factors = json.value("factors"_L1);
    // Without a factors object the user counts as not ready.
    list.factors = factors.isObject() ? CommandFactors::fromJson(factors.toObject()) : CommandFactors{};
    return list;
}

CommandRunStatus commandRunStatusFromWire(const QJsonValue &status)
{
    if (!status.isString())
        return CommandRunStatus::unknown;
    const QString s = status.toString();
    // Both words become sending; CommandRun::pending keeps apart the pending ones, which
    // newestRunPerCommand leaves out.
    if (s == "pending"_L1 || s == "verified"_L1)
        return CommandRunStatus::sending;
    if (s == "running"_L1)
        return CommandRunStatus::running;
    if (s == "succeeded"_L1)
        return CommandRunStatus::succeeded;
    if (s == "partial"_L1)
        return CommandRunStatus::partial;
    if (s == "failed"_L1)
        return CommandRunStatus::failed;
    if (s == "interrupted"_L1)
        return CommandRunStatus::interrupted;
    if (s == "dispatch_unknown"_L1)
        return CommandRunStatus::dispatchUnknown;
    // Unlike dispatch_unknown, which still counts as in progress, this one is final: isFinished
    // holds for notSent.
    if (s == "dispatch_failed"_L1)
        return CommandRunStatus::notSent;
    return CommandRunStatus::unknown;
}

// Not the opposite of isInProgress: unknown is false in both, so test for the one that is meant.
bool isFinished(CommandRunStatus status)
{
    switch (status) {
    case CommandRunStatus::succeeded:
    case CommandRunStatus::partial:
    case CommandRunStatus::failed:
    case CommandRunStatus::interrupted:
    case CommandRunStatus::notSent:
        return true;
    default:
        return false;
    }
}

bool isInProgress(CommandRunStatus status)
{
    return status == CommandRunStatus::sending || status == CommandRunStatus::running
        || status == CommandRunStatus::dispatchUnknown;
}

QString shortWord(CommandRunStatus status)
{
    switch (status) {
    case CommandRunStatus::sending:
        return u"Sending…"_s;
    case CommandRunStatus::running:
        return u"Running"_s;
    case CommandRunStatus::succeeded:
        return u"Succeeded"_s;
    case CommandRunStatus::partial:
        return u"Partly done"_s;
    case CommandRunStatus::failed:
        return u"Failed"_s;
    case CommandRunStatus::interrupted:
        return u"Interrupted"_s;
    case CommandRunStatus::dispatchUnknown:
        return u"Confirming with the site…"_s;
    case CommandRunStatus::notSent:
        return u"Not sent"_s;
    // No default label, so compilers that check enum switches can point out a new status that has
    // no text.
    case CommandRunStatus::unknown:
        break;
    }
    return u"Unknown"_s;
}

PlcWritten plcWriteOutcome(const QJsonValue &error, const QJsonValue &readback, const QJsonValue &status)
{
    // The read-back outranks the status, and the status outranks the error code: {"written":
    // false} with status "ok" gives no. Once the key is there, a value such as null or 1 gives
    // unknown without looking further.
    if (readback.isObject() && readback.toObject().contains("written"_L1)) {
        const QJsonValue written = readback.toObject().value("written"_L1);
        if (written == QJsonValue(true))
            return PlcWritten::yes;
        if (written == QJsonValue(false))
            return PlcWritten::no;
        return PlcWritten::unknown;
    }
    const QString statusText = jsonTextForm(status);
    if (statusText == "ok"_L1)
        return PlcWritten::yes;
    if (statusText == "skipped"_L1)
        return PlcWritten::no;
    // Error codes taken to mean that nothing was written; other codes leave the outcome unknown.
    static const QStringList notWritten{u"precondition_failed"_s, u"stale_or_offline"_s, u"tag_placeholder"_s,
                                        u"gateway_api_not_ready"_s, u"device_not_eligible"_s};
    if (notWritten.contains(jsonTextForm(error)))
        return PlcWritten::no;
    return PlcWritten::unknown;
}

PlcCheckRow PlcCheckRow::fromJson(const QJsonObject &json)
{
    PlcCheckRow row;
    row.tag = jsonTextForm(json.value("tag"_L1));
    // The key's presence decides, not its value: {"equals": null, "expected": 5} expects null.
    row.expected = json.contains("equals"_L1) ? rawOf(json, u"equals"_s) : rawOf(json, u"expected"_s);
    const QJsonValue actual = json.value("actual"_L1);
    // Absent and null both leave `actual` empty, whereas `expected` holds a null for them.
    if (!actual.isUndefined() && !actual.isNull())
        row.actual = actual;
    row.ok = jsonIsTrue(json.value("ok"_L1));
    row.state = jsonOptionalText(json.value("state"_L1));
    return row;
}

CommandStepResult CommandStepResult::fromJson(const QJsonObject &json)
{
    CommandStepResult result;
    result.position = asInteger(json.value("position"_L1));
    result.label = jsonTextForm(json.value("label"_L1));
    result.status = jsonTextForm(json.value("status"_L1));
    result.kind = jsonTextForm(json.value("kind"_L1));
    result.error = jsonOptionalText(json.value("error"_L1));
    result.plc = PlcWriteConfig::fromWire(json.value("plc"_L1));
    const QJsonValue readback = json.value("readback"_L1);
    if (readback.isObject()) {
        const QJsonObject rb = readback.toObject();
        result.preconditionRows = objectsOf<PlcCheckRow>(rb, u"preconditions"_s, "Step read-back:");
        result.verifyRows = objectsOf<PlcCheckRow>(rb, u"verify"_s, "Step read-back:");
        result.simulated = jsonIsTrue(rb.value("simulated"_L1));
    }
    // Relay and co steps are set to notReported whatever the read-back says. An unknown kind goes
    // through plcWriteOutcome like plc_write, so a status of "ok" can still give yes.
    const CommandStepKind kind = commandStepKindOf(result.kind);
    result.written = kind == CommandStepKind::relay || kind == CommandStepKind::co
        ? PlcWritten::notReported
        : plcWriteOutcome(json.value("error"_L1), readback, json.value("status"_L1));
    return result;
}

CommandRun CommandRun::fromJson(const QJsonObject &json)
{
    CommandRun run;
    const QJsonValue id = json.value("id"_L1);
    // `run_id` stands in only for an absent or null `id`; an empty `id` is kept.
    run.id = jsonTextForm(id.isUndefined() || id.isNull() ? json.value("run_id"_L1) : id);
    run.commandId = jsonTextForm(json.value("command_id"_L1));
    run.label = jsonOptionalText(json.value("label"_L1));
    run.status = commandRunStatusFromWire(json.value("status"_L1));
    // Read from the raw word, because the status enum has already merged "pending" with
    // "verified".
    run.pending = json.value("status"_L1) == QJsonValue(u"pending"_s);
    // The counter starts at 0 through its member default; objectsOf only adds to it.
    run.stepResults = objectsOf<CommandStepResult>(json, u"step_results"_s, "Run step result:", &run.unreadableSteps);
    const QJsonValue by = json.value("requested_by"_L1);
    if (by.isObject()) {
        run.requestedByEmail = jsonOptionalText(by.toObject().value("email"_L1));
        run.requestedByName = jsonOptionalText(by.toObject().value("name"_L1));
    }
    run.startedAt = parseStepUpUtc(json.value("started_at"_L1));
    // Any other source, or none, counts as korvo.
    run.source = json.value("source"_L1) == QJsonValue(u"vektal"_s) ? CommandRunSource::vektal : CommandRunSource::korvo;
    return run;
}

CommandRunList CommandRunList::fromJson(const QJsonObject &body)
{
    CommandRunList list;
    list.runs = objectsOf<CommandRun>(body, u"runs"_s, "Command run:", &list.unreadable);
    return list;
}

QHash<QString, CommandRun> newestRunPerCommand(const QList<CommandRun> &runs)
{
    QHash<QString, CommandRun> newest;
    for (const CommandRun &run : runs) {
        // Skipped before the lookup, so such a run neither claims a command's entry nor blocks a
        // later one.
        if (run.commandId.isEmpty() || run.pending)
            continue;
        const auto held = newest.find(run.commandId);
        if (held == newest.end()) {
            newest.insert(run.commandId, run);
            continue;
        }
        // Strictly later, so equal starts keep the earlier entry: 09:00, 10:00, 10:00 ends with
        // the second run. A held run without a start stays.
        if (held->startedAt && run.startedAt && *run.startedAt > *held->startedAt)
            *held = run;
    }
    return newest;
}

QString confirmationTextSha256(const QString &text)
{
    // Hashed untrimmed, so one extra space or line break gives another digest. Hex digits are
    // ASCII, so Latin-1 decodes them exactly.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString confirmedAtText(const QDateTime &now)
{
    // The Z is a plain suffix, so the conversion to UTC must come first: 11:30 at +02:00 becomes
    // 09:30:00.000Z.
    return now.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s) + u'Z';
}

} // namespace korvo

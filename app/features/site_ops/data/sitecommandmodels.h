#pragma once
// Site commands as the backend describes them: a site's commands with the
// user's verification readiness, their runs and each step's outcome. Every
// reader takes decoded JSON and never fails: missing or mistyped keys give
// fixed defaults, list entries that are not objects are skipped (and logged).

#include "domain/entities/flrole.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

enum class CommandStepKind { relay, co, plcWrite, unknown };

// "relay", "co", "plc_write"; anything else is unknown.
[[nodiscard]] CommandStepKind commandStepKindOf(const QString &kind);

// A tag that must read a value before a PLC write, or after it.
struct PlcTagExpectation {
    QString tag;
    QJsonValue equals;

    [[nodiscard]] static PlcTagExpectation fromJson(const QJsonObject &json);
    bool operator==(const PlcTagExpectation &) const = default;
};

struct PlcWriteConfig {
    QString tag;
    QJsonValue value;
    QList<PlcTagExpectation> preconditions;
    QList<PlcTagExpectation> verify;

    // None unless `value` is an object.
    [[nodiscard]] static std::optional<PlcWriteConfig> fromWire(const QJsonValue &value);
    bool operator==(const PlcWriteConfig &) const = default;
};

// One step of a command's definition.
struct CommandStep {
    int position = 0;
    QString label;
    QString deviceName;
    QString kind;
    QString mode;
    int n = 0;
    std::optional<PlcWriteConfig> plc;

    [[nodiscard]] CommandStepKind stepKind() const { return commandStepKindOf(kind); }
    [[nodiscard]] static CommandStep fromJson(const QJsonObject &json);
    bool operator==(const CommandStep &) const = default;
};

struct SiteCommand {
    QString id;
    QString label;
    QString description;
    QList<CommandStep> steps;
    // Untrimmed: its digest goes into the challenge.
    QString confirmationText;
    bool armedReady = true;
    QStringList armedReasons;
    FlRole floor = FlRole::operatorRole;

    [[nodiscard]] static SiteCommand fromJson(const QJsonObject &json);
    bool operator==(const SiteCommand &) const = default;
};

// Whether the user has the factors that running commands requires.
struct CommandFactors {
    bool ready = false;

    [[nodiscard]] static CommandFactors fromJson(const QJsonObject &json);
    bool operator==(const CommandFactors &) const = default;
};

struct SiteCommandList {
    QList<SiteCommand> commands;
    CommandFactors factors;

    [[nodiscard]] static SiteCommandList fromJson(const QJsonObject &json);
    bool operator==(const SiteCommandList &) const = default;
};

enum class CommandRunStatus { sending, running, succeeded, partial, failed, interrupted, dispatchUnknown, notSent, unknown };

// Exact match of the wire text; anything else is unknown.
[[nodiscard]] CommandRunStatus commandRunStatusFromWire(const QJsonValue &status);
// succeeded, partial, failed, interrupted, notSent.
[[nodiscard]] bool isFinished(CommandRunStatus status);
// sending, running, dispatchUnknown.
[[nodiscard]] bool isInProgress(CommandRunStatus status);
// "Sending…", "Running", "Succeeded", … the status text of run lines.
[[nodiscard]] QString shortWord(CommandRunStatus status);

enum class PlcWritten { yes, no, unknown, notReported };

[[nodiscard]] PlcWritten plcWriteOutcome(const QJsonValue &error, const QJsonValue &readback, const QJsonValue &status);

// One tag read back around a PLC write.
struct PlcCheckRow {
    QString tag;
    QJsonValue expected;
    std::optional<QJsonValue> actual;
    bool ok = false;
    std::optional<QString> state;

    [[nodiscard]] static PlcCheckRow fromJson(const QJsonObject &json);
    bool operator==(const PlcCheckRow &) const = default;
};

// What the site reported for one step.
struct CommandStepResult {
    int position = 0;
    QString label;
    QString status;
    QString kind;
    std::optional<QString> error;
    std::optional<PlcWriteConfig> plc;
    QList<PlcCheckRow> preconditionRows;
    QList<PlcCheckRow> verifyRows;
    bool simulated = false;
    PlcWritten written = PlcWritten::notReported;

    [[nodiscard]] bool ok() const { return status == QLatin1String("ok"); }
    [[nodiscard]] static CommandStepResult fromJson(const QJsonObject &json);
    bool operator==(const CommandStepResult &) const = default;
};

enum class CommandRunSource { korvo, vektal };

struct CommandRun {
    QString id;
    QString commandId;
    std::optional<QString> label;
    CommandRunStatus status = CommandRunStatus::unknown;
    bool pending = false;
    QList<CommandStepResult> stepResults;
    // Entries of "step_results" that were no objects: left out, and said.
    int unreadableSteps = 0;
    std::optional<QString> requestedByEmail;
    std::optional<QString> requestedByName;
    std::optional<QDateTime> startedAt;
    CommandRunSource source = CommandRunSource::korvo;

    [[nodiscard]] static CommandRun fromJson(const QJsonObject &json);
    bool operator==(const CommandRun &) const = default;
};

// The runs of a list answer and how many of its entries were no objects.
struct CommandRunList {
    QList<CommandRun> runs;
    int unreadable = 0;

    // The body's "runs": each object entry as a run, in order; a value that
    // is not a list gives no runs.
    [[nodiscard]] static CommandRunList fromJson(const QJsonObject &body);
    bool operator==(const CommandRunList &) const = default;
};

// The newest run of each command id: runs are walked in order, pending runs
// and runs without a command id skipped; a later run replaces the held one
// only when both have a start and the later one's is strictly later.
[[nodiscard]] QHash<QString, CommandRun> newestRunPerCommand(const QList<CommandRun> &runs);

// SHA-256 of the text's UTF-8 bytes, as 64 lowercase hexadecimal digits.
[[nodiscard]] QString confirmationTextSha256(const QString &text);

// `now` in UTC as "2024-06-12T09:30:00.000Z" (milliseconds always).
[[nodiscard]] QString confirmedAtText(const QDateTime &now);

} // namespace korvo

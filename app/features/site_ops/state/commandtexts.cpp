/*
 * Words a command run for the card, the run sheet and the history. Most functions map a run's
 * status to a phrase and append the optional parts (age, requester, source) joined by a dot,
 * leaving out what is missing. The age is measured against a `now` passed in by the caller, so the
 * same input gives the same text. Failures become a sentence in commandErrorText().
 */
#include "features/site_ops/state/commandtexts.h"

#include "design_system/formats/korvoformats.h"
#include "features/site_ops/data/tolvancommandsclient.h"
#include "features/stepup/state/stepuptexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString ago(const QDateTime &start, const QDateTime &now)
{
    return ds::KorvoFormats::relativeAgo(ds::KorvoFormats::between(start, now));
}

// Treats blank text as missing, so that a requester name of only spaces falls through to the
// e-mail.
std::optional<QString> nonBlank(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

const QString dot = u" · "_s;

} // namespace

std::optional<QString> commandRequester(const CommandRun &run)
{
    if (auto name = nonBlank(run.requestedByName))
        return name;
    return nonBlank(run.requestedByEmail);
}

QString lastRunLine(const std::optional<CommandRun> &run, const QDateTime &now)
{
    if (!run)
        return u"Never run"_s;
    // These three return a sentence of their own, with no age or requester. All other statuses,
    // unknown included, go on to the parts below.
    switch (run->status) {
    case CommandRunStatus::sending:
        return u"Sending…"_s;
    case CommandRunStatus::running:
        return u"Running now"_s;
    case CommandRunStatus::dispatchUnknown:
        return u"Confirming with the site…"_s;
    default:
        break;
    }
    QStringList parts;
    // Without a start time the age is left out, but the line still opens with "Last run".
    parts << (run->startedAt ? u"Last run "_s + ago(*run->startedAt, now) : u"Last run"_s);
    parts << shortWord(run->status);
    if (const auto by = commandRequester(*run))
        parts << u"by "_s + *by;
    return parts.join(dot);
}

QString commandRoleGateLine(FlRole floor)
{
    return u"Needs "_s + label(floor) + u" or above to run"_s;
}

QString commandNotReadyLine(const QStringList &reasons)
{
    QStringList seen;
    QStringList texts;
    // Texts follow the order of the reasons, and a repeated reason is worded once. Reasons without
    // a text are passed over, so a list holding only those ends in the general sentence. For
    // example, "tag_placeholder", "x", "tag_placeholder" gives just "Needs the PLC tag".
    for (const QString &reason : reasons) {
        if (seen.contains(reason))
            continue;
        seen << reason;
        if (reason == "tag_placeholder"_L1)
            texts << u"Needs the PLC tag"_s;
        else if (reason == "gateway_api_not_ready"_L1)
            texts << u"Site gateway not ready"_s;
    }
    return texts.isEmpty() ? u"Not ready to run yet"_s : texts.join(dot);
}

CommandRunBanner commandRunBanner(const std::optional<CommandRun> &run)
{
    if (!run)
        return {u"Starting…"_s, CommandTone::Primary};
    // One simulated step is enough to mark the whole run.
    const bool simulated = std::any_of(run->stepResults.cbegin(), run->stepResults.cend(),
                                       [](const CommandStepResult &r) { return r.simulated; });
    // Tested before the switch, so it takes the place of the real outcome: a failed run with one
    // simulated step reads "Simulated run". An unfinished run keeps its progress text even if a
    // simulated step has already reported.
    if (isFinished(run->status) && simulated)
        return {u"Simulated run"_s, CommandTone::Primary};
    switch (run->status) {
    case CommandRunStatus::sending:
        return {u"Sending…"_s, CommandTone::Primary};
    case CommandRunStatus::dispatchUnknown:
        return {u"Confirming with the site…"_s, CommandTone::Primary};
    case CommandRunStatus::running:
    // An unknown status reads as running, in line with historyRunLive(), which also counts it as
    // live.
    case CommandRunStatus::unknown:
        return {u"Running. Each step reports as it finishes."_s, CommandTone::Primary};
    case CommandRunStatus::succeeded:
        return {u"Done. Every step succeeded."_s, CommandTone::Success};
    case CommandRunStatus::partial:
        return {u"Partly done. Some steps failed."_s, CommandTone::Warning};
    case CommandRunStatus::failed:
        return {u"Failed. No step succeeded."_s, CommandTone::Critical};
    case CommandRunStatus::interrupted:
        return {u"Interrupted. The run was cut short before it finished."_s, CommandTone::Critical};
    case CommandRunStatus::notSent:
        return {u"Not sent. The command could not be handed to the site."_s, CommandTone::Warning};
    }
    // Every listed status returns above; this answers for a value outside them.
    return {u"Running. Each step reports as it finishes."_s, CommandTone::Primary};
}

std::optional<QString> commandRunStartedLine(const CommandRun &run)
{
    if (!run.startedAt)
        return std::nullopt;
    QString line = u"Started "_s + ds::KorvoFormats::clockTime(*run.startedAt);
    if (const auto by = commandRequester(run))
        line += u" · by "_s + *by;
    return line;
}

QString commandRunTitle(const std::optional<QString> &label, const std::optional<CommandRun> &run)
{
    if (label && !label->isEmpty())
        return *label;
    if (run && run->label && !run->label->isEmpty())
        return *run->label;
    return u"Command"_s;
}

QList<CommandRun> historyRuns(const QList<CommandRun> &runs)
{
    QList<CommandRun> out;
    for (const CommandRun &run : runs) {
        if (!run.pending)
            out << run;
    }
    return out;
}

QString historyRunTitle(const CommandRun &run, const QDateTime &now)
{
    QString title = shortWord(run.status);
    // Without a start time the title is the status word alone.
    if (run.startedAt)
        title += dot + ago(*run.startedAt, now);
    return title;
}

std::optional<QString> historyRunSubtitle(const CommandRun &run)
{
    QStringList parts;
    if (const auto by = commandRequester(run))
        parts << u"by "_s + *by;
    if (run.source == CommandRunSource::vektal)
        parts << u"from Vektal"_s;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(dot);
}

CommandTone::Tone historyRunTone(CommandRunStatus status)
{
    switch (status) {
    case CommandRunStatus::succeeded:
        return CommandTone::Success;
    case CommandRunStatus::partial:
    case CommandRunStatus::notSent:
        return CommandTone::Warning;
    case CommandRunStatus::failed:
    case CommandRunStatus::interrupted:
        return CommandTone::Critical;
    // Runs still under way and those of unknown status have no outcome to colour.
    default:
        return CommandTone::Neutral;
    }
}

bool historyRunLive(CommandRunStatus status)
{
    return isInProgress(status) || status == CommandRunStatus::unknown;
}

QString historyRunSpokenLabel(const CommandRun &run, const QDateTime &now, bool expanded)
{
    QString spoken = historyRunTitle(run, now);
    if (const auto subtitle = historyRunSubtitle(run))
        spoken += u", "_s + *subtitle;
    // Unreadable steps count too: a run with no readable step but two unreadable ones is still
    // announced with "show steps" or "hide steps".
    if (!run.stepResults.isEmpty() || run.unreadableSteps > 0)
        spoken += u", "_s + (expanded ? u"hide"_s : u"show"_s) + u" steps"_s;
    return spoken;
}

namespace {

// Shared by runs and steps, so both are worded alike. Only a count of exactly 1 takes the
// singular, and zero or less gives an empty text.
QString unreadableLine(int count, const QString &one, const QString &many)
{
    if (count <= 0)
        return {};
    return QString::number(count) + u' ' + (count == 1 ? one : many) + u" couldn't be read."_s;
}

} // namespace

QString unreadableRunsLine(int count)
{
    return unreadableLine(count, u"run"_s, u"runs"_s);
}

QString unreadableStepsLine(int count)
{
    return unreadableLine(count, u"step"_s, u"steps"_s);
}

// Rethrows the error to learn its type. It must hold an exception, because rethrowing a null
// pointer is undefined; pollOnce() meets this by calling only when its request threw.
QString commandErrorText(std::exception_ptr error, const QString &fallback)
{
    try {
        std::rethrow_exception(error);
    } catch (const CommandAnswerError &) {
        return fallback;
    } catch (const CommandIdError &) {
        return fallback;
    } catch (...) {
    }
    return stepUpErrorText(error).value_or(fallback);
}

} // namespace korvo

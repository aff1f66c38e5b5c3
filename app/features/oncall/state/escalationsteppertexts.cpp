/*
 * Words an escalation chain's numbers and flags as the sentences shown and spoken for its steps,
 * waits and repeats. All of it is stateless free functions: start minutes feed atText and
 * stepSpokenLabel, a StepOnNow decides stepNote, and the policy's repeat count drives both the
 * last wait row and the repeat sentences. Step indexes come in zero-based and are worded
 * one-based. A missing delay or repeat count is worded as unknown, apart from a zero.
 */
#include "features/oncall/state/escalationsteppertexts.h"

#include "features/oncall/state/oncalltime.h"

#include "design_system/formats/korvoformats.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo::EscalationStepper {

QString repeatValue(std::optional<int> repeat)
{
    if (!repeat)
        return u"Unknown"_s;
    if (*repeat == 0)
        return u"Never"_s;
    if (*repeat == 1)
        return u"Once"_s;
    return u"%1 times"_s.arg(*repeat);
}

std::optional<QString> atText(std::optional<int> startMinutes)
{
    if (!startMinutes)
        return std::nullopt;
    if (*startMinutes == 0)
        return u"Straight away"_s;
    return u"After "_s + describeMinutes(*startMinutes);
}

QString targetKindWord(const QString &kind)
{
    if (kind == u"user"_s)
        return u"Person"_s;
    if (kind == u"schedule"_s)
        return u"Schedule"_s;
    if (kind == u"rotation"_s)
        return u"Rotation"_s;
    return u"Other destination"_s;
}

QString entryVerb(const StepOnCallEntry &entry)
{
    // Only a person named directly on the step has the verb changed by notPaged; one found through
    // a schedule or rotation stays "on call now".
    if (!entry.direct)
        return u"is on call now"_s;
    return entry.notPaged ? u"is on this step"_s : u"is paged directly"_s;
}

EntryLine entryLine(const StepOnCallEntry &entry)
{
    const QString lead = entry.label + u' ' + entryVerb(entry);
    // Tested before reachability, so a demo account with working channels does not get the
    // reachable dot.
    if (entry.notPaged)
        return {EntryMarker::none, lead + u" · Demo account — not paged by design"_s};
    // Comparing the optional with true, then false, matches known values only; an unknown
    // reachability falls through to the bare line without a marker.
    if (entry.reachable == true)
        return {EntryMarker::reachable, lead + u" · paged by "_s + entry.channels.value_or(u"a set-up channel"_s)};
    if (entry.reachable == false)
        return {EntryMarker::unreachable, lead + u" and can’t be reached"_s};
    return {EntryMarker::none, lead};
}

std::optional<QString> stepNote(const ChainStep &step, const StepOnNow &onNow)
{
    if (step.pagesNobody == true && !step.reachesNobody)
        return u"This step pages nobody — it reaches only a demo account, which is not paged by design"_s;
    if (!onNow.entries.isEmpty() || step.reachesNobody)
        return std::nullopt;
    // Nobody being on call can only be said of a readable schedule or rotation. A step holding
    // just other destinations gets no note rather than a false one.
    const bool resolvable = std::any_of(step.targets.cbegin(), step.targets.cend(), [](const ChainTarget &t) {
        return !t.opaque && (t.kind == u"schedule"_s || t.kind == u"rotation"_s);
    });
    if (!resolvable)
        return std::nullopt;
    return onNow.known ? u"Nobody on this step is on call right now"_s
                       : u"Who is on call on this step right now is unknown"_s;
}

QString stepSpokenLabel(const ChainStep &step, int index, std::optional<int> startMinutes, bool actionable)
{
    QStringList parts{u"Step %1"_s.arg(index + 1)};
    if (const auto at = atText(startMinutes))
        parts.append(*at);
    QStringList labels;
    for (const ChainTarget &target : step.targets)
        labels.append(target.label);
    // Index 1 with no known start, no targets and actionable set gives "Step 2, reaches nothing.
    // Change this step."
    parts.append(u"reaches "_s + (labels.isEmpty() ? u"nothing"_s : ds::KorvoFormats::joinAnd(labels)));
    return parts.join(u", "_s) + (actionable ? u". Change this step."_s : u"."_s);
}

bool hasWaitRow(const ChainPolicy &policy, int index)
{
    if (index < policy.steps.size() - 1)
        return true;
    // An unknown repeat count is treated as zero here, so no wait row promises a restart. With no
    // steps the size minus one is -1, and no index from 0 up matches.
    return index == policy.steps.size() - 1 && policy.repeat.value_or(0) > 0;
}

QString waitDelayText(const ChainStep &step)
{
    return step.delayMinutes ? describeMinutes(*step.delayMinutes) : u"an unknown time"_s;
}

QString waitTail(int index, bool last)
{
    if (last)
        return u" for an acknowledgement, then starts again from step 1"_s;
    // Plus two: one for the next step, one for counting from 1, so index 0 moves to step 2.
    return u" for an acknowledgement, then moves to step %1"_s.arg(index + 2);
}

WaitText waitText(const ChainStep &step, int index, bool last)
{
    // Matches a known zero only; a missing delay goes on to "Waits an unknown time".
    if (step.delayMinutes == 0) {
        const QString move = last ? u"Starts again from step 1 "_s : u"Moves to step %1 "_s.arg(index + 2);
        return {move, u"straight away"_s, u", without waiting for an acknowledgement"_s};
    }
    return {u"Waits "_s, waitDelayText(step), waitTail(index, last)};
}

QString repeatExplanation(const ChainPolicy &policy)
{
    if (!policy.repeat)
        return u"The alerting system did not say how often this chain repeats."_s;
    const int repeat = *policy.repeat;
    if (repeat == 0)
        return u"After the last step, the chain stops escalating."_s;
    if (policy.steps.isEmpty())
        return u"Nothing to repeat — the chain has no steps."_s;
    // Three steps and a repeat of 2 read "It runs steps 1–3 again 2 times, then stops escalating."
    const QString steps = policy.steps.size() == 1 ? u"step 1"_s : u"steps 1–%1"_s.arg(policy.steps.size());
    const QString count = repeat == 1 ? u"once"_s : u"%1 times"_s.arg(repeat);
    return u"It runs %1 again %2, then stops escalating."_s.arg(steps, count);
}

QString repeatSpokenLabel(const ChainPolicy &policy)
{
    return u"Repeat the whole chain: %1. %2"_s.arg(repeatValue(policy.repeat), repeatExplanation(policy));
}

} // namespace korvo::EscalationStepper

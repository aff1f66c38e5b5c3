/*
 * Words the escalation section of a site: the caption of each policy, the timeline of who is paged
 * when, the facts table and the subtitle of each step. The timeline walks the steps with their
 * start minutes, and pagedLabels() filters each step's targets through chainTargetPaged() to
 * decide whom a row names. It stops early where a wait is unknown, and otherwise may close with a
 * row for the repeat. The facts and step subtitles instead rely on the reachesNobody flag that the
 * step carries.
 */
#include "features/oncall/state/escalationsection.h"

#include "features/oncall/state/escalationsteppertexts.h"
#include "features/oncall/state/escalationtimeline.h"
#include "features/oncall/state/oncalltime.h"

#include "design_system/formats/korvoformats.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

QString noPoliciesSubtitle(const QString &siteName)
{
    return u"The alerting system holds no escalation chain for %1, so there is nothing to show here."_s.arg(siteName);
}

bool chainTargetPaged(const OnCallBoard &board, const ChainTarget &target)
{
    // The target's own flag wins over anything the board says. Without it, only a "user" target
    // can count as not paged, through the person's flags. A person who is not on the board counts
    // as paged, so missing data does not make a step look silent.
    if (target.notPaged)
        return !*target.notPaged;
    if (target.kind != u"user"_s)
        return true;
    const std::optional<BoardPerson> person = board.person(target.id);
    return !person || !(person->demoAccount || person->notPaged);
}

QStringList pagedLabels(const OnCallBoard &board, const ChainStep &step)
{
    // A step that says outright that it pages nobody yields no labels, whatever its targets look
    // like.
    if (step.pagesNobody == true)
        return {};
    QStringList labels;
    for (const ChainTarget &target : step.targets) {
        if (chainTargetPaged(board, target))
            labels.append(target.label);
    }
    // Here the filter dropped each target although the step says it does page someone. The step's
    // statement wins, and all its targets are named.
    if (labels.isEmpty() && step.pagesNobody == false) {
        for (const ChainTarget &target : step.targets)
            labels.append(target.label);
    }
    return labels;
}

QString policyCaption(const ChainPolicy &policy, const QString &siteName)
{
    // The order matters: a fixture gets this caption even if it is also live, and only a policy
    // that is neither falls through to the draft wording.
    if (policy.fixture)
        return u"This policy pages nobody by design, so no real person is ever paged from this plant."_s;
    if (policy.live)
        return u"The order an alarm at %1 escalates through."_s.arg(siteName);
    return u"No service points at this policy, so it pages nobody. It is a draft, not a coverage hole."_s;
}

bool showsNoStepsRow(const ChainPolicy &policy)
{
    // An empty fixture gets no such row, since its caption already says that it pages nobody.
    return policy.steps.isEmpty() && !policy.fixture;
}

bool showsTimeline(const ChainPolicy &policy)
{
    return policy.live && !policy.steps.isEmpty();
}

namespace {

QString repeatTimesText(int repeat)
{
    return repeat == 1 ? u"Once"_s : u"%1 times"_s.arg(repeat);
}

EscalationRow escalationTimelineStepRow(const OnCallBoard &board, const ChainStep &step, int number, int start)
{
    EscalationRow row;
    row.title = start == 0 ? u"Straight away"_s : u"After "_s + describeMinutes(start);
    const QStringList labels = pagedLabels(board, step);
    // There are three outcomes: someone is paged, the targets were all filtered out, or there are
    // no targets at all. Only the last is marked for attention, because a demo account stays
    // silent on purpose.
    if (!labels.isEmpty()) {
        row.subtitle = ds::KorvoFormats::joinAnd(labels) + (labels.size() == 1 ? u" is paged"_s : u" are paged"_s);
    } else if (!step.targets.isEmpty()) {
        row.subtitle =
            u"Step %1 pages nobody — it reaches only a demo account, which is not paged by design"_s.arg(number);
    } else {
        row.subtitle = u"Step %1 pages nobody"_s.arg(number);
        row.attention = true;
    }
    return row;
}

} // namespace

EscalationTimeline escalationTimeline(const OnCallBoard &board, const ChainPolicy &policy)
{
    EscalationTimeline timeline;
    // Read by step index below, so it must hold an entry for each step. An empty entry means that
    // the step's start is not known.
    const QList<std::optional<int>> starts = stepStartMinutes(policy);
    // Decided over all the steps, so one silent step sets it even if the loop below stops before
    // reaching that step.
    timeline.leadingSlot = std::any_of(policy.steps.cbegin(), policy.steps.cend(),
                                       [&](const ChainStep &step) { return pagedLabels(board, step).isEmpty(); });
    for (int i = 0; i < policy.steps.size(); ++i) {
        const int number = i + 1;
        // The first step without a known start ends the timeline, and the row blames the wait
        // before it: if step 3 has no start, it reads "Step 2’s wait time is unknown". No later
        // step and no repeat row follows.
        if (!starts.at(i)) {
            timeline.rows.append({u"Later steps"_s,
                                  u"Step %1’s wait time is unknown, so the timing after it can’t be shown."_s.arg(
                                      number - 1),
                                  QString(), false});
            return timeline;
        }
        timeline.rows.append(escalationTimelineStepRow(board, policy.steps.at(i), number, *starts.at(i)));
    }
    // A repeat that is unknown, zero or negative adds no closing row.
    if (policy.steps.isEmpty() || !policy.repeat || *policy.repeat <= 0)
        return timeline;
    const ChainStep &last = policy.steps.constLast();
    if (!last.delayMinutes)
        return timeline;
    // The last start can be dereferenced because the loop returns at the first empty one and an
    // empty chain has already left. If the last step starts at minute 10 and waits 5, the chain
    // starts again after 15.
    const int again = *starts.constLast() + *last.delayMinutes;
    timeline.rows.append({u"After "_s + describeMinutes(again),
                          u"The chain starts again from step 1. "_s + repeatTimesText(*policy.repeat)
                              + u", then it stops escalating."_s,
                          QString(), false});
    return timeline;
}

QList<EscalationRow> policyFacts(const ChainPolicy &policy)
{
    // Counts the step's own reachesNobody flag, not the pagedLabels() test behind the timeline, so
    // the number need not equal the silent rows there.
    const auto nobody = std::count_if(policy.steps.cbegin(), policy.steps.cend(),
                                      [](const ChainStep &step) { return step.reachesNobody; });
    QStringList services;
    // The services are found among the things that block deleting the policy; blockers of another
    // kind are passed over.
    if (policy.deletable) {
        for (const DeleteBlocker &blocker : policy.deletable->blockedBy) {
            if (blocker.kind == u"service"_s)
                services.append(blocker.name);
        }
    }
    // Service names come first. Without them a live policy is still said to be in use, and only
    // one that is not live is called a draft.
    const QString usedBy = !services.isEmpty() ? services.join(u", "_s)
                           : policy.live       ? u"In use"_s
                                               : u"Nothing — it is a draft"_s;
    return {
        {u"Steps"_s, QString(), QString::number(policy.steps.size()), false},
        {u"Repeat"_s, QString(), EscalationStepper::repeatValue(policy.repeat), false},
        {u"Steps reaching nobody"_s, QString(), QString::number(nobody), nobody > 0},
        {u"Used by"_s, QString(), usedBy, false},
    };
}

// The wire text "user" becomes "person", the two other known kinds already read as words, and an
// unknown kind gets a general phrase instead of its raw text.
QString chainTargetKindWordLower(const QString &kind)
{
    if (kind == u"user"_s)
        return u"person"_s;
    if (kind == u"schedule"_s || kind == u"rotation"_s)
        return kind;
    return u"other destination"_s;
}

QString stepSubtitle(const ChainStep &step)
{
    if (step.targets.isEmpty())
        return u"Nothing is on this step."_s;
    QStringList parts;
    for (const ChainTarget &target : step.targets)
        parts.append(target.label + u" ("_s + chainTargetKindWordLower(target.kind) + u')');
    const QString targets = parts.join(u", "_s);
    // Tested before the names, so a step flagged this way lists nobody as reached even if
    // `reaches` holds entries. With neither the flag nor names, the sentence ends after the
    // targets, as in "Pages Nights (schedule)."
    if (step.reachesNobody)
        return u"Pages "_s + targets + u" — which resolves to no one."_s;
    if (!step.reaches.isEmpty())
        return u"Pages "_s + targets + u" — reaching "_s + step.reaches.join(u", "_s) + u'.';
    return u"Pages "_s + targets + u'.';
}

} // namespace korvo

/*
 * Turns coverage verdicts into the wording of a card and, where the user may act, into a repair to
 * offer. The functions keep no state: each result depends on its arguments alone. A verdict's code
 * picks its text, its blocking flag feeds the tallies, and its fix intent and target are looked up
 * in the board to find what a repair would change.
 */
#include "features/oncall/state/coveragecard.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The fallback serves both a verdict without a subject of this kind and a subject whose label is
// empty, so a title never starts with a gap.
QString subjectLabel(const CoverageVerdict &verdict, const QString &kind, const QString &fallback)
{
    const std::optional<CoverageSubject> subject = verdict.subject(kind);
    return subject && !subject->label.isEmpty() ? subject->label : fallback;
}

} // namespace

VerdictCopy verdictCopy(const CoverageVerdict &verdict, const QString &siteName)
{
    const auto label = [&](const char16_t *kind, const QString &fallback) {
        return subjectLabel(verdict, QString::fromUtf16(kind), fallback);
    };
    // Each known code returns its own text; only unrecognised leaves the switch, for the generic
    // wording below it.
    switch (verdict.code) {
    case CoverageCode::chainEmpty:
        // The two-argument arg() fills both places in one pass, so a policy label that itself
        // contains "%2" stays as written.
        return {u"The escalation chain is empty"_s,
                u"%1 has no steps, so an alarm at %2 would be raised and nobody would be told. The alerting system "
                "raises no warning about this on its own."_s.arg(label(u"policy", u"the chain"_s), siteName)};
    case CoverageCode::stepReachesNobody:
        return {u"%1 reaches nobody"_s.arg(label(u"step", u"A step"_s)),
                u"This leg of %1 has no destination that resolves to a person, so the escalation stops here."_s.arg(
                    label(u"policy", u"the chain"_s))};
    case CoverageCode::scheduleEmpty:
        return {u"%1 has nobody on it"_s.arg(label(u"schedule", u"A schedule"_s)),
                u"A step of the chain points at this schedule and nobody is on it, so that leg pages no one."_s};
    case CoverageCode::noOneOnCall:
        return {u"Nobody is on call"_s,
                u"An alarm at %1 would not reach anybody right now \u2014 nobody is scheduled."_s.arg(siteName)};
    case CoverageCode::personOnCallUnreachable:
        return {u"%1 is on call and cannot be reached"_s.arg(label(u"person", u"Someone"_s)),
                u"They have no confirmed way to be alerted. Only they can add one: a phone number is confirmed by a "
                "code sent to that phone, so nobody here can do it for them."_s};
    case CoverageCode::methodPendingNeverVerified:
        return {u"%1 never finished setting up"_s.arg(label(u"person", u"Someone"_s)),
                u"A contact method is still waiting for its confirmation code, so nothing is routed to it yet."_s};
    case CoverageCode::unrecognised:
        break;
    }
    // For an unrecognised code the title carries the code's own text and the detail lists the
    // subjects' labels, whatever their kind.
    QStringList labels;
    for (const CoverageSubject &subject : verdict.subjects)
        labels.append(subject.label);
    return {u"Coverage warning: %1"_s.arg(verdict.codeText),
            verdict.subjects.isEmpty()
                ? u"The alerting system flagged something this build does not have words for yet."_s
                : u"About: %1."_s.arg(labels.join(u", "_s))};
}

QString verdictValue(const CoverageVerdict &verdict)
{
    return verdict.blocking ? u"Blocking"_s : u"Warning"_s;
}

QString coverageCaption()
{
    return u"What the alerting system\u2019s configuration says. Whether a message actually landed is a different "
           "question \u2014 that is on the alert itself."_s;
}

// Three verdicts with one blocking give "1 blocking · 2 warnings". A zero count drops its part,
// and an empty list gives an empty string.
QString coverageTally(const QList<CoverageVerdict> &verdicts)
{
    qsizetype blocking = 0;
    for (const CoverageVerdict &verdict : verdicts)
        blocking += verdict.blocking ? 1 : 0;
    const qsizetype warnings = verdicts.size() - blocking;
    QStringList parts;
    if (blocking > 0)
        parts.append(u"%1 blocking"_s.arg(blocking));
    if (warnings > 0)
        parts.append(warnings == 1 ? u"1 warning"_s : u"%1 warnings"_s.arg(warnings));
    return parts.join(u" \u00b7 "_s);
}

VerdictCopy coverageAllClear(const OnCallBoard &board, const QString &siteName)
{
    // The claim that an alarm reaches somebody needs a siteReachable equal to true; any other
    // value gets the weaker wording.
    if (board.siteReachable == true)
        return {u"Everything is covered"_s,
                u"An alarm at %1 reaches somebody who can be contacted."_s.arg(siteName)};
    return {u"No coverage problems found"_s, u"Nothing on this site\u2019s setup is flagged."_s};
}

// Up to three verdicts are shown in full. Four give 2 and leave 2 over, so the remainder is never
// exactly one, which suits the plural in coverageFoldTitle.
qsizetype coverageShownCount(qsizetype verdicts)
{
    return verdicts < 4 ? verdicts : 2;
}

QString coverageFoldTitle(const QList<CoverageVerdict> &folded)
{
    qsizetype blocking = 0;
    for (const CoverageVerdict &verdict : folded)
        blocking += verdict.blocking ? 1 : 0;
    if (blocking == 0)
        return u"%1 more warnings"_s.arg(folded.size());
    // The first number counts all folded verdicts, the blocking ones included: three folded with
    // one blocking read "3 more · 1 blocking".
    return u"%1 more \u00b7 %2 blocking"_s.arg(folded.size()).arg(blocking);
}

// Gives nothing while busy, when the needed permission is missing, when the intent is not one of
// the three handled here, or when the target is not on the board.
std::optional<CoverageRepair> coverageRepair(const OnCallBoard &board, bool canEditChain, bool canManage,
                                             const CoverageVerdict &verdict, bool busy)
{
    if (busy)
        return std::nullopt;
    const QString &target = verdict.fixTarget;
    if (verdict.fixIntent == u"escalation.addStep"_s && canEditChain) {
        for (const ChainPolicy &policy : board.policies) {
            if (policy.id == target)
                return CoverageRepair{CoverageRepair::Kind::addStep, policy, {}, {}};
        }
    } else if (verdict.fixIntent == u"escalation.addTarget"_s && canEditChain) {
        // Here the target is a step's id and the verdict does not name its policy, so every policy
        // is searched and the repair carries both.
        for (const ChainPolicy &policy : board.policies) {
            for (const ChainStep &step : policy.steps) {
                if (step.id == target)
                    return CoverageRepair{CoverageRepair::Kind::addStepTarget, policy, step, {}};
            }
        }
    } else if (verdict.fixIntent == u"schedule.addPerson"_s && canManage) {
        // Adding a person depends on canManage, not on canEditChain as the two chain repairs do.
        if (std::optional<BoardSchedule> schedule = board.schedule(target))
            return CoverageRepair{CoverageRepair::Kind::addPerson, {}, {}, *schedule};
    }
    return std::nullopt;
}

} // namespace korvo

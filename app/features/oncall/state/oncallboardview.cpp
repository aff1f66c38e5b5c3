/*
 * Supplies the on-call board view with its texts and runs its writes. The text builders compute
 * from what they are given: the board, a refusal, a blocker. The two flows, one for changes and
 * one for deletions, reach the view through hooks and share settleOnCallAttempt, which turns the
 * end of a write into a value to branch on. A refused change can pass through a confirmation back
 * to the write, while a deletion confirms first and writes once.
 */
#include "features/oncall/state/oncallboardview.h"

#include "core/network/appexception.h"
#include "design_system/formats/korvoformats.h"
#include "ui/people/teamerrors.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

QString onCallNoRightTitle()
{
    return u"On call is for managers"_s;
}

QString onCallNoRightSubtitle(const QString &siteName)
{
    return u"Only managers and client admins can see this site's on-call setup. Ask a manager at "_s + siteName
        + u" if you need access."_s;
}

QString onCallUnknownTitle()
{
    return u"We could not read the alerting system"_s;
}

QString onCallUnknownSubtitle()
{
    return u"This page cannot say who is on call right now — not that nobody is. Nothing has changed at the plant."_s;
}

QString onCallTryAgainLabel()
{
    return u"Try again"_s;
}

namespace {

std::chrono::milliseconds ageOf(const QDateTime &asOf, const QDateTime &now)
{
    // Both times are compared in UTC. A negative age is raised to zero: with asOf five seconds
    // ahead of now, msecsTo gives -5000 and the result is 0, so the board counts as just read.
    return std::chrono::milliseconds(std::max<qint64>(0, asOf.toUTC().msecsTo(now.toUTC())));
}

} // namespace

OnCallReadDot onCallReadDot(const OnCallBoard &board, const QDateTime &now, std::chrono::milliseconds staleAfter)
{
    if (!board.asOf)
        return OnCallReadDot::none;
    return ageOf(*board.asOf, now) > staleAfter ? OnCallReadDot::stale : OnCallReadDot::fresh;
}

QString onCallReadStamp(const OnCallBoard &board, const QDateTime &now, bool withWindow)
{
    if (!board.asOf)
        return u"Read from the alerting system"_s;
    QString text = u"Read "_s + ds::KorvoFormats::relativeAgo(ageOf(*board.asOf, now));
    if (withWindow)
        text += u" · next "_s + QString::number(board.days) + u" days"_s;
    return text;
}

modal::KorvoConfirmSpec onCallConsequenceConfirm(const OnCallRefusal &refusal, const QString &confirmLabel,
                                                 const QString &siteName)
{
    const QString sep = u", "_s;
    QString message;
    // The message is built from blocks that may be absent, each bringing its own line breaks; the
    // trim at the end removes whatever breaks are left over.
    if (!refusal.reachesNowStructural.isEmpty()) {
        message += u"Right now, alarms at "_s + siteName + u" can reach: "_s
            + refusal.reachesNowStructural.join(sep) + u".\n\n"_s;
    }
    // The widest consequence wins: a dark site is stated without listing policies, then come the
    // named dark policies, and last a general sentence for a refusal that gives neither. The title
    // below tests siteDark() again, so title and message agree.
    if (refusal.siteDark())
        message += u"After this change, an alarm at "_s + siteName + u" would reach nobody.\n"_s;
    else if (!refusal.darkPolicies.isEmpty())
        message += u"After this change, alarms escalating through "_s + refusal.darkPolicies.join(sep)
            + u" would reach nobody.\n"_s;
    else
        message += u"After this change, part of this site’s alarms would reach nobody.\n"_s;
    if (!refusal.subjects.isEmpty())
        message += u"\nThis is about: "_s + refusal.subjects.join(sep) + u".\n"_s;
    return {refusal.siteDark() ? u"This site would go dark"_s : u"Nobody would be reached"_s, message.trimmed(),
            confirmLabel};
}

modal::KorvoConfirmSpec onCallHandoffConfirm(const OnCallRefusal &refusal)
{
    // Without subjects there is nobody to name, so the refusal's own message takes that place;
    // both forms warn that the pager moves at once.
    const QString message = !refusal.subjects.isEmpty()
        ? refusal.subjects.join(u", "_s)
            + u" is on call in this rotation right now and is not in the new order. Saving hands the pager to "
              "whoever is first in the list, immediately."_s
        : refusal.message + u"\n\nWhoever is first in the new order takes the pager immediately."_s;
    return {u"Hand the pager over?"_s, message, u"Hand over"_s};
}

QString blockerSentence(const DeleteBlocker &blocker)
{
    if (blocker.kind == u"policy"_s) {
        // Without a detail the sentence ends early instead of leaving a dangling "at".
        return blocker.detail.isEmpty()
            ? u"The "_s + blocker.name + u" escalation policy still pages it."_s
            : u"The "_s + blocker.name + u" escalation policy still pages it at "_s + blocker.detail + u"."_s;
    }
    if (blocker.kind == u"schedule"_s)
        return u"The "_s + blocker.name + u" schedule still includes this rotation."_s;
    if (blocker.kind == u"service"_s)
        return u"The "_s + blocker.name + u" service still uses this policy."_s;
    // A kind not handled above still gets a sentence, so no blocker goes without words.
    return blocker.name + u" still depends on this."_s;
}

std::optional<QString> deleteRowSubtitle(const Deletable &deletable)
{
    if (deletable.ok || deletable.blockedBy.isEmpty())
        return std::nullopt;
    // Names the first blocker and counts the rest: three blockers give its sentence followed by "
    // And 2 more."
    QString text = blockerSentence(deletable.blockedBy.first());
    if (deletable.blockedBy.size() > 1)
        text += u" And "_s + QString::number(deletable.blockedBy.size() - 1) + u" more."_s;
    return text;
}

std::optional<QString> deleteRowValue(const Deletable &deletable)
{
    if (deletable.ok)
        return std::nullopt;
    return u"Can't delete yet"_s;
}

QString cantDeleteTitle(const QString &name)
{
    return u"Can't delete "_s + name + u" yet"_s;
}

QString cantDeleteFallbackRow()
{
    return u"The alerting system did not say what — try again in a moment."_s;
}

QString cantDeleteFootnote(qsizetype dependents)
{
    return dependents == 1 ? u"Remove it there first, then delete."_s : u"Remove them there first, then delete."_s;
}

modal::KorvoConfirmSpec deleteConfirm(const QString &title)
{
    return {title, u"Nobody is pointing at it, so nothing else changes."_s, u"Delete"_s};
}

QString deletedText(const QString &name)
{
    return name + u" deleted"_s;
}

namespace {

// How one write to the board ended: done, refused by the backend, or failed
// with an error the app reports.
struct OnCallAttemptOutcome {
    std::optional<OnCallRefusal> refusal;
    // At most one of the two fields is set; both empty means the write went through.
    std::exception_ptr failure;
};

// Settling into a value lets the callers await dialogs and reloads afterwards, since C++ forbids
// co_await inside a catch handler. Exceptions of other types pass through to the caller.
QCoro::Task<OnCallAttemptOutcome> settleOnCallAttempt(QCoro::Task<> write)
{
    OnCallAttemptOutcome outcome;
    try {
        co_await std::move(write);
    } catch (const OnCallRefusal &refused) {
        outcome.refusal = refused;
    } catch (const AppException &) {
        // Keeps the exception itself, so teamErrorText can work from it after the handler has
        // ended.
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace

QCoro::Task<> runOnCallWrite(OnCallWriteHooks hooks, QString successText)
{
    // Both flags outlive a single attempt. A change refused first for its consequence and then for
    // a handoff goes out the third time with both set; resetting one would bring back the question
    // already answered.
    bool confirm = false;
    bool confirmHandoff = false;
    for (int attempt = 1; attempt <= kOnCallWriteAttempts; ++attempt) {
        QCoro::Task<> write = hooks.attempt(confirm, confirmHandoff);
        const OnCallAttemptOutcome outcome = co_await settleOnCallAttempt(std::move(write));
        const std::optional<OnCallRefusal> &refusal = outcome.refusal;
        if (outcome.failure) {
            hooks.message(teamErrorText(outcome.failure));
            co_return;
        }
        if (!refusal) {
            hooks.message(successText);
            co_return;
        }
        // The reload is awaited before the message is shown. The change is not sent again, so the
        // user decides anew from the board as it now stands.
        if (refusal->code == u"plan_stale"_s) {
            co_await hooks.reload();
            hooks.message(refusal->message);
            co_return;
        }
        // A refusal that names no confirmation cannot be answered, and a view that is gone cannot
        // ask, so both end with the refusal's message.
        if (!refusal->confirmWith || !hooks.mounted()) {
            hooks.message(refusal->message);
            co_return;
        }
        const bool handoff = *refusal->confirmWith == u"confirmHandoff"_s;
        const bool confirmed = co_await hooks.ask(*refusal);
        if (!confirmed)
            co_return;
        // Reached on the third attempt, after a yes that no further attempt can use. Without this
        // exit the loop would end silently.
        if (attempt == kOnCallWriteAttempts) {
            // Confirmed once more than the loop may try: say why nothing changed.
            hooks.message(refusal->message);
            co_return;
        }
        // Any confirmation other than the handoff sets the general flag.
        if (handoff)
            confirmHandoff = true;
        else
            confirm = true;
    }
}

} // namespace korvo

namespace korvo {

QString onCallHeaderTitle(OnCallSection section, const QString &siteName)
{
    return (section == OnCallSection::escalation ? u"Escalation at "_s : u"On call at "_s) + siteName;
}

bool onCallStampWithWindow(OnCallSection section)
{
    return section == OnCallSection::onCall;
}

} // namespace korvo

namespace korvo {

QCoro::Task<> runOnCallDelete(OnCallDeleteHooks hooks, QString doneText)
{
    const bool confirmed = co_await hooks.confirm();
    // The view may go away while the confirmation is open. Leaving here, before started(), means
    // neither the busy state nor the write begins.
    if (!confirmed || !hooks.mounted())
        co_return;
    hooks.started();
    QCoro::Task<> write = hooks.attempt();
    const OnCallAttemptOutcome outcome = co_await settleOnCallAttempt(std::move(write));
    const std::optional<OnCallRefusal> &refusal = outcome.refusal;
    if (outcome.failure) {
        hooks.message(teamErrorText(outcome.failure));
        co_return;
    }
    if (!refusal) {
        hooks.message(doneText);
        co_return;
    }
    // Other refusals carry no list for the sheet, so their message is the whole answer.
    if (refusal->code != u"has_dependents"_s) {
        hooks.message(refusal->message);
        co_return;
    }
    // Checked again because the write was awaited in between; the sheet needs a view to open on.
    if (hooks.mounted()) {
        const QList<DeleteBlocker> dependents = refusal->dependents;
        co_await hooks.cantDelete(dependents);
    }
}

} // namespace korvo

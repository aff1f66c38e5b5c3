/*
 * Turns step-up data into what the sheet and the approval screen show: lists of rows, headlines
 * and an expiry line. The functions keep no state and take the current time as an argument, so the
 * same inputs give the same result. approvalRows and approvalHeadline take an outcome such as
 * approvalOutcomeOf returns, and work best with the same `now` throughout, so that rows and
 * headline agree.
 */
#include "features/stepup/ui/stepupviewrules.h"

#include "features/stepup/ui/stepupviewtexts.h"

namespace korvo {

using namespace Qt::StringLiterals;
namespace texts = stepupview;

QList<StepUpRow> stepUpRungRows(const StepUpRungs &rungs, std::optional<bool> passkeyAvailable)
{
    QList<StepUpRow> rows;
    // An availability check that has not answered counts as no authenticator. The row ends with
    // its rung as an int, which tells the ways apart whatever their titles say.
    if (rungs.passkeyOffered() && passkeyAvailable.value_or(false))
        rows.append({texts::passkeyRowTitle, texts::passkeyRowSubtitle, {}, false, int(StepUpRung::passkey)});
    if (rungs.pushOffered && !rungs.approvalDevices.isEmpty()) {
        // A single device is named by its label, while three read as "3 devices". The emptiness
        // test above is what makes first() valid here.
        const QString subtitle = rungs.approvalDevices.size() == 1 ? rungs.approvalDevices.first().label
                                                                   : texts::deviceCount(rungs.approvalDevices.size());
        rows.append({texts::pushRowTitle, subtitle, {}, false, int(StepUpRung::push)});
    }
    // A missing masked number does not hide the way; the row then has an empty subtitle. E-mail
    // works alike.
    if (rungs.smsAvailable)
        rows.append({texts::smsRowTitle, rungs.smsMasked.value_or(QString()), {}, false, int(StepUpRung::sms)});
    if (rungs.emailOffered)
        rows.append({texts::emailRowTitle, rungs.emailMasked.value_or(QString()), {}, false, int(StepUpRung::email)});
    return rows;
}

QString stepUpSheetHeadline(bool passkeyStage, bool ended, bool hasRows)
{
    // The passkey stage wins even when the verification has ended, and hasRows counts only when
    // neither flag is set.
    if (passkeyStage)
        return texts::followThePrompt;
    if (ended)
        return texts::endedHeadline;
    return hasRows ? texts::chooseHeadline : texts::noWayHeadline;
}

std::optional<QString> stepUpExpiryLine(const std::optional<QDateTime> &expiresAt, const QDateTime &now)
{
    if (!expiresAt)
        return std::nullopt;
    // The difference is 0 at the exact instant of expiry and negative after it. Treating 0 as
    // expired matches the `<= now` test in approvalOutcomeOf.
    const qint64 ms = now.msecsTo(*expiresAt);
    if (ms <= 0)
        return texts::expired;
    // Integer division rounds down: 119'999 ms gives 1 minute, and 59'999 ms gives 0, which takes
    // the "less than a minute" text.
    const qint64 minutes = ms / 60'000;
    return minutes > 0 ? texts::expiresInMinutes(minutes) : texts::lessThanAMinute;
}

ApprovalOutcome approvalOutcomeOf(const StepUpInfo &info, const QDateTime &now,
                                  std::optional<ApprovalOutcome> override)
{
    // This is the one source of approved and handedOff, since no branch below returns them.
    if (override)
        return *override;
    if (info.isDenied())
        return ApprovalOutcome::denied;
    if (info.isVerified())
        return ApprovalOutcome::consumed;
    // Denied and verified are tested first, so a request that was decided keeps that result after
    // its time runs out. The clock test expires a request whose status does not say so yet.
    if (info.isExpired() || (info.expiresAt && *info.expiresAt <= now))
        return ApprovalOutcome::expired;
    return ApprovalOutcome::pending;
}

QString requestedFromLine(const StepUpInfo &info)
{
    QStringList parts;
    for (const std::optional<QString> &part : {info.deviceLabel, info.platform, info.ipMasked}) {
        if (part && !part->isEmpty())
            parts << *part;
    }
    // The separator goes only between parts that were kept: "Laptop" with no platform and no
    // address gives just "Laptop".
    return parts.join(u" \u00B7 "_s);
}

QList<StepUpRow> approvalRows(const StepUpInfo &info, ApprovalOutcome outcome, const QDateTime &now)
{
    QList<StepUpRow> rows;
    StepUpRow command;
    command.title = info.label.value_or(texts::commandFallback);
    command.subtitle = info.description.value_or(QString());
    rows.append(command);
    if (info.client && !info.client->isEmpty()) {
        StepUpRow site;
        site.title = texts::siteTitle;
        site.value = *info.client;
        rows.append(site);
    }
    for (const QString &step : info.steps) {
        StepUpRow row;
        row.title = step;
        row.indented = true;
        rows.append(row);
    }
    const QString from = requestedFromLine(info);
    if (!from.isEmpty()) {
        StepUpRow row;
        row.title = texts::requestedFrom;
        row.subtitle = from;
        rows.append(row);
    }
    const std::optional<QString> expiry = stepUpExpiryLine(info.expiresAt, now);
    // If the outcome came from approvalOutcomeOf with the same `now` and no override, a pending
    // request has time left, so this row does not read "Expired".
    if (expiry && outcome == ApprovalOutcome::pending) {
        StepUpRow row;
        row.title = *expiry;
        rows.append(row);
    }
    return rows;
}

QString approvalHeadline(ApprovalOutcome outcome, std::optional<bool> hasPasskey, bool hasOptions)
{
    switch (outcome) {
    case ApprovalOutcome::pending:
        // None means not known yet, which must stay apart from false, or the screen would deny a
        // passkey before the check is done.
        if (!hasPasskey)
            return texts::checkingDeviceHeadline;
        if (!*hasPasskey)
            return texts::noPasskeyHeadline;
        return hasOptions ? texts::canApproveHeadline : texts::noOptionsHeadline;
    case ApprovalOutcome::approved:
        return texts::approvedHeadline;
    case ApprovalOutcome::handedOff:
        return texts::handedOffHeadline;
    case ApprovalOutcome::denied:
        return texts::deniedHeadline;
    case ApprovalOutcome::expired:
        return texts::expiredHeadline;
    case ApprovalOutcome::consumed:
        return texts::consumedHeadline;
    }
    // Reached only by a value outside the enumerators. Without a default label, a compiler that
    // checks enum switches can report an outcome added later.
    return {};
}

} // namespace korvo

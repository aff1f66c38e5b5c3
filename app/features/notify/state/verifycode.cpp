/*
 * Turns the state of a code check into text and small decisions, keeping nothing between calls.
 * verifyNeedsSend() yields the flag that verifyTitle() takes, and verifyCooldownSeconds() yields
 * the number for verifyCountdownLine(). Typed input goes through parseVerifyCode(); after the
 * check, verifiedReading() describes the method's state, or verifyError() words the failure. In
 * several functions the order of the tests decides the text, so branches cannot be moved freely.
 */
#include "features/notify/state/verifycode.h"

#include "data/notify/notifyexception.h"
#include "data/notify/notifymodels.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace verifytexts {
QString codeLabel() { return u"6-digit code"_s; }
QString notNow() { return u"Not now"_s; }
QString sendNewCode() { return u"Send a new code"_s; }
QString checkCode() { return u"Check code"_s; }
QString close() { return u"Close"_s; }
QString alertMeOnThis() { return u"Alert me on this"_s; }
QString sendFailed() { return u"We could not send the code. Tap \"Send a new code\" to try again."_s; }
QString malformedCode() { return u"Enter the 6-digit code from your message."_s; }
QString sameCode() { return u"That's the same code as before \u2014 if the first message turns up, it still works."_s; }
QString newCodeOnItsWay() { return u"A new code is on its way."_s; }
QString tooManyTries() { return u"Too many tries. Send a new code to start again."_s; }
QString somethingWentWrong() { return u"Something went wrong. Try again in a moment."_s; }
} // namespace verifytexts

int verifyCooldownSeconds(const QDateTime &now, const std::optional<QDateTime> &cooldownEndsAt)
{
    // An invalid date counts as no cooldown, so it yields 0 and no countdown line.
    if (!cooldownEndsAt || !cooldownEndsAt->isValid() || !now.isValid())
        return 0;
    const qint64 ms = now.msecsTo(*cooldownEndsAt);
    // 59,999 ms gives 59 and 500 ms gives 0, so the countdown ends up to a second early. The cap
    // keeps a very distant end within int.
    return ms > 0 ? static_cast<int>(std::min<qint64>(ms / 1000, std::numeric_limits<int>::max())) : 0;
}

QString verifyCountdownLine(int seconds)
{
    return seconds > 0 ? u"You can send a new code in %1s."_s.arg(seconds) : QString();
}

bool verifyNeedsSend(VerifyStart start, bool sent) { return start != VerifyStart::codeSent && !sent; }

QString verifyTitle(bool needsSend, const QString &channel)
{
    if (needsSend)
        return verifytexts::sendNewCode();
    // Any channel other than "email" gets the phone wording.
    return channel == u"email"_s ? u"Check your email"_s : u"Check your phone"_s;
}

QString verifyIntro(bool sent, VerifyStart start, const QString &channel, bool justAdded, const QString &destination)
{
    // Tested first: once the sheet has sent a code, the reason it was opened no longer matters.
    if (sent)
        return u"Type the 6-digit code we sent to "_s + destination + u'.';
    // Must come before the general needsNewCode branch, which would otherwise catch text messages
    // and lose the START advice.
    if (start == VerifyStart::needsNewCode && channel == u"sms"_s)
        return destination
            + u" is switched off. If you texted STOP, text START to the same number first. Then send a new code and "
              u"type it in here."_s;
    if (start == VerifyStart::needsNewCode)
        return destination + u" is switched off. Send a new code and type it in here."_s;
    if (start == VerifyStart::sendFailed)
        return destination + u" is saved, but nothing has been sent to it yet. Send a new code, then type it in here."_s;
    if (justAdded)
        return u"We sent a 6-digit code to "_s + destination + u'.';
    return u"We sent a 6-digit code to "_s + destination
        + u". Until you enter it, alarms will not use this contact method."_s;
}

std::optional<int> parseVerifyCode(const QString &input)
{
    const QString code = input.trimmed();
    // Only outer spaces are trimmed, so "123 456" has seven characters and is rejected.
    if (code.size() != 6)
        return std::nullopt;
    int value = 0;
    for (const QChar c : code) {
        // Compares with ASCII digits because QChar::isDigit() also accepts digits of other
        // scripts, which the sum below would misread.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Leading zeros do not survive in the int: "012345" becomes 12345. The largest value,
        // 999999, fits easily.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

VerifiedReading verifiedReading(const NotifyMethod &method, const QString &destination, const QString &site)
{
    switch (method.state) {
    case NotifyMethodState::live:
        return {u"Done"_s, u"Alarms at "_s + site + u" will now reach "_s + destination + u'.', false};
    case NotifyMethodState::unverified:
        return {u"Still needs the code"_s,
                destination + u" is still waiting for a code, so an alarm at "_s + site + u" will not be sent to it."_s,
                false};
    case NotifyMethodState::stopped: {
        QString body = destination + u" is switched off, so an alarm at "_s + site + u" will not be sent to it."_s;
        if (method.channel == u"sms"_s)
            body += u" If you texted STOP, text START, then send a new code."_s;
        return {u"Checked, but switched off"_s, body, false};
    }
    // The one state that offers routing: the method works and lacks only a route.
    case NotifyMethodState::silent:
        return {u"Checked, but not in use"_s,
                destination + u" is checked and working, but nothing is routed to it. An alarm at "_s + site
                    + u" will not be sent to it."_s,
                true};
    // Leaves the switch for the fallback below, which claims neither that alarms arrive nor that
    // they don't.
    case NotifyMethodState::unknown:
        break;
    }
    return {u"We couldn't check"_s,
            u"We couldn't read the state of "_s + destination + u", so we cannot say whether an alarm at "_s + site
                + u" would reach it."_s,
            false};
}

QString verifyError(const NotifyException &e)
{
    if (e.code() == u"too_many_attempts"_s)
        return verifytexts::tooManyTries();
    // Without a count of remaining tries, an invalid code falls through to the exception's own
    // text.
    if (e.code() == u"code_invalid"_s && e.attemptsRemaining()) {
        const int n = *e.attemptsRemaining();
        // Zero left reads the same as too_many_attempts. Otherwise 1 adds "1 try left." and 3 adds
        // "3 tries left."
        if (n <= 0)
            return verifytexts::tooManyTries();
        return e.text() + u' ' + (n == 1 ? u"1 try"_s : QString::number(n) + u" tries"_s) + u" left."_s;
    }
    return e.text();
}

} // namespace korvo

#pragma once
// What the verify-code sheet shows: its title, intro, countdown and result
// texts, the check's errors and the form rule of a code. Pure functions, so
// the sheet's model only decides when to ask them.

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <limits>

#include <optional>

namespace korvo {

struct NotifyMethod;
class NotifyException;

// How the sheet starts: a code was just sent (or is awaited), the method was
// saved but no code went out, or the method is switched off.
enum class VerifyStart { codeSent, sendFailed, needsNewCode };

// The result view of a checked method.
struct VerifiedReading {
    QString title;
    QString body;
    bool offersRouting = false;
    friend bool operator==(const VerifiedReading &, const VerifiedReading &) = default;
};

namespace verifytexts {
[[nodiscard]] QString codeLabel();           // "6-digit code"
[[nodiscard]] QString notNow();              // "Not now"
[[nodiscard]] QString sendNewCode();         // "Send a new code"
[[nodiscard]] QString checkCode();           // "Check code"
[[nodiscard]] QString close();               // "Close"
[[nodiscard]] QString alertMeOnThis();       // "Alert me on this"
[[nodiscard]] QString sendFailed();          // the error a `sendFailed` start opens with
[[nodiscard]] QString malformedCode();       // "Enter the 6-digit code from your message."
[[nodiscard]] QString sameCode();
[[nodiscard]] QString newCodeOnItsWay();
[[nodiscard]] QString tooManyTries();
// A failure that is not the backend's refusal (nothing was changed by it).
[[nodiscard]] QString somethingWentWrong();
} // namespace verifytexts

// Whole seconds from `now` to `cooldownEndsAt`, fraction dropped, at least 0;
// 0 without an end.
[[nodiscard]] int verifyCooldownSeconds(const QDateTime &now, const std::optional<QDateTime> &cooldownEndsAt);
// "You can send a new code in {n}s.", or empty for n <= 0.
[[nodiscard]] QString verifyCountdownLine(int seconds);
// True when the start is not `codeSent` and no code went out from the sheet.
[[nodiscard]] bool verifyNeedsSend(VerifyStart start, bool sent);
[[nodiscard]] QString verifyTitle(bool needsSend, const QString &channel);
[[nodiscard]] QString verifyIntro(bool sent, VerifyStart start, const QString &channel, bool justAdded,
                                  const QString &destination);
// The trimmed code when it is six ASCII digits.
[[nodiscard]] std::optional<int> parseVerifyCode(const QString &input);
[[nodiscard]] VerifiedReading verifiedReading(const NotifyMethod &method, const QString &destination,
                                              const QString &site);
// The line a failed check shows.
[[nodiscard]] QString verifyError(const NotifyException &e);

} // namespace korvo

/*
 * Turns scenario state and failures into the English sentences a user reads. The status is chosen
 * from the last request, the cooldown and the time passed in, and the pill text is then cut out of
 * that finished sentence, so both functions depend on the same ": " separator. Lengths planned in
 * advance are written in minutes, while time left is written as a clock. Failures are sorted by
 * exception type, with one helper serving both bare app failures and those wrapped in a scenario
 * failure. No state is kept between calls.
 */
#include "features/site_ops/state/scenariotexts.h"

#include "core/network/appexception.h"
#include "core/network/httpfailure.h"
#include "design_system/formats/korvoformats.h"
#include "features/site_ops/data/scenarioexception.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString waitingFor(const QString &word)
{
    if (word == u"another_active"_s)
        return u"another scenario is active"_s;
    if (word == u"live_edge"_s)
        return u"the live edge"_s;
    // An unknown word is shown as it came, so a wait without a sentence of its own still reads as
    // something.
    return word;
}

QString appErrorText(const AppException &failure)
{
    // Tested before the broader types, so this failure keeps its own message whatever else it may
    // derive from.
    if (dynamic_cast<const ActingReadOnlyException *>(&failure))
        return failure.message();
    if (const auto *auth = dynamic_cast<const AuthException *>(&failure)) {
        switch (auth->reason()) {
        case AuthFailureReason::actingReadOnly:
            return auth->message();
        case AuthFailureReason::unauthorized:
            return u"You do not have permission to do that."_s;
        // Each reason not named above reads as an expired session, including one added to the enum
        // later.
        default:
            return u"Your session expired. Sign in again."_s;
        }
    }
    if (dynamic_cast<const NetworkException *>(&failure))
        return u"Check your connection and try again."_s;
    return u"Something went wrong. Please try again."_s;
}

} // namespace

ScenarioStatus scenarioStatusOf(const Scenario &scenario, const ScenarioBoard &board, const QDateTime &now)
{
    const std::optional<ScenarioRequest> &request = scenario.lastRequest;
    // An active request outranks both cooldown and rejection: nothing after this block is reached
    // while it lasts.
    if (request && request->state.isActive()) {
        // Checked before the state, so a running scenario being cancelled reads "Cancelling" and
        // shows no time left.
        if (request->cancelRequested)
            return {u"Cancelling"_s, ScenarioTone::pending};
        switch (request->state.value()) {
        case ScenarioRequestState::recovering:
            return {u"Recovering"_s, ScenarioTone::recovering};
        case ScenarioRequestState::running: {
            const std::optional<std::chrono::milliseconds> left = board.remaining(scenario, now);
            if (!left)
                return {u"Running"_s, ScenarioTone::running};
            return {u"Running · "_s + scenarioClockLabel(*left) + u" left"_s, ScenarioTone::running};
        }
        default: {
            const std::optional<QString> &waiting = request->detail.waiting;
            if (!waiting)
                return {u"Requested"_s, ScenarioTone::pending};
            return {u"Waiting: "_s + waitingFor(*waiting), ScenarioTone::pending};
        }
        }
    }
    // Dereferencing cooldownUntil relies on inCooldown() holding only when that time is set.
    if (board.inCooldown(scenario, now))
        return {u"Cooldown until "_s + ds::KorvoFormats::clockTime(scenario.cooldownUntil->toLocalTime()),
                ScenarioTone::cooldown};
    // No request, or a finished one that was not rejected, reads "Idle". A rejection shows only
    // outside a cooldown.
    if (!request || request->state != ScenarioRequestState::rejected)
        return {u"Idle"_s, ScenarioTone::idle};
    const std::optional<QString> &reason = request->detail.reason;
    return {reason ? u"Rejected: "_s + *reason : u"Rejected"_s, ScenarioTone::rejected};
}

QString scenarioMinutesLabel(std::chrono::seconds duration)
{
    const qint64 s = duration.count();
    if (s < 60)
        return QString::number(s) + u" s"_s;
    if (s % 60 == 0)
        return QString::number(s / 60) + u" min"_s;
    // Tenths of a minute, to the nearer tenth, a tie to the larger: s / 6 rounded half up.
    const qint64 tenths = (s + 3) / 6;
    // 100 s gives (100 + 3) / 6 = 17 tenths, so "1.7 min". 119 s gives 20 tenths and reads "2.0
    // min", because only exact multiples of 60 take the branch without a decimal.
    return u"%1.%2 min"_s.arg(tenths / 10).arg(tenths % 10);
}

QString scenarioDurationsLabel(const Scenario &scenario)
{
    return scenarioMinutesLabel(scenario.runTime) + u" run · "_s + scenarioMinutesLabel(scenario.recoveryTime)
           + u" recovery · "_s + scenarioMinutesLabel(scenario.cooldownTime) + u" cooldown"_s;
}

QString scenarioClockLabel(std::chrono::milliseconds duration)
{
    // Part seconds are cut off, not rounded: 5999 ms reads "0:05". Minutes never carry into hours.
    const qint64 s = std::max<qint64>(duration.count() / 1000, 0);
    return u"%1:%2"_s.arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

ScenarioPillParts scenarioPillParts(const ScenarioStatus &status, const Scenario &scenario)
{
    // The cooldown sentence has no label ending in ": ", so its two parts are built from the
    // scenario instead.
    if (status.tone == ScenarioTone::cooldown && scenario.cooldownUntil)
        return {u"Cooldown"_s, u"Until "_s + ds::KorvoFormats::clockTime(scenario.cooldownUntil->toLocalTime())};
    // Splits at the first ": " only. "Waiting: the live edge" finds it at 7, giving "Waiting" and
    // the text from 9 on; a later ": " stays in the detail. The colon in "Running · 1:05 left" has
    // no space after it, so that text stays whole.
    const qsizetype at = status.text.indexOf(u": "_s);
    if (at > 0)
        return {status.text.left(at), status.text.mid(at + 2)};
    return {status.text, std::nullopt};
}

QString scenarioErrorText(std::exception_ptr error)
{
    // Rethrowing is how the type behind an exception_ptr is found; the pointer must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const ScenarioException &e) {
        // The scenario's own detail wins over the failure it wraps, which is used only when there
        // is no detail.
        if (e.detail())
            return *e.detail();
        return e.failure() ? appErrorText(*e.failure()) : u"Something went wrong. Please try again."_s;
    } catch (const AppException &e) {
        return appErrorText(e);
    } catch (const FormatError &e) {
        return u"Unexpected reply: "_s + QString::fromUtf8(e.what());
    } catch (...) {
        return u"Something went wrong. Please try again."_s;
    }
}

namespace scenariotexts {

QString staleTitle(qint64 ageSeconds)
{
    return u"Not refreshing · last update %1 s ago"_s.arg(std::max<qint64>(ageSeconds, 0));
}

QString confirmTitle(const Scenario &scenario)
{
    return u"Trigger "_s + scenario.title + u'?';
}

QString confirmMessage(const Scenario &scenario)
{
    // The arg() overload with several strings fills the places in one pass, so a "%2" inside the
    // equipment name stays plain text.
    return u"Runs the %1 fault for %2, then recovers over %3. The demo plant's live data changes while it runs and "
           u"the demo alert rules fire. It cannot be run again for %4 afterwards."_s.arg(
               scenario.equipment, scenarioMinutesLabel(scenario.runTime), scenarioMinutesLabel(scenario.recoveryTime),
               scenarioMinutesLabel(scenario.cooldownTime));
}

QString triggered(const Scenario &scenario)
{
    return scenario.title + u" requested"_s;
}

QString cancelRequested(const Scenario &scenario)
{
    return scenario.title + u" cancel requested"_s;
}

} // namespace scenariotexts

} // namespace korvo

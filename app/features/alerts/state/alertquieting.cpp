/*
 * Works out end times, mute targets and messages for quieting an alert. The mute and shelve option
 * lists come from one builder, so they offer the same rows. A mute goes from alert and scope to a
 * single target, while an unmute checks the alert's rule and equipment against the user's mute
 * keys and can yield two requests. Nothing here keeps state or reads the clock; the caller passes
 * `now`.
 */
#include "features/alerts/state/alertquieting.h"

#include "core/network/appexception.h"
#include "data/alerts/alertmutekeys.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The first three rows add elapsed seconds, while the last follows the wall clock. At 16:30, with
// no change of clocks, they end at 17:30, 20:30, 00:30 the next day and 18:00.
QList<QuietOption> timeOptions(const QDateTime &now)
{
    return {
        {u"1 hour"_s, now.addSecs(3600)},
        {u"4 hours"_s, now.addSecs(4 * 3600)},
        {u"8 hours"_s, now.addSecs(8 * 3600)},
        {u"Until end of shift"_s, nextSixPm(now)},
    };
}

std::optional<QString> nonEmptyLabel(const Alert &alert, const QString &name)
{
    const auto it = alert.labels.constFind(name);
    if (it == alert.labels.cend() || it->isEmpty())
        return std::nullopt;
    return *it;
}

} // namespace

QDateTime nextSixPm(const QDateTime &now)
{
    const QTime sixPm(18, 0);
    const QDateTime today(now.date(), sixPm, now.timeZone());
    // Strictly before: 17:59 gives today's 18:00, but 18:00 sharp gives tomorrow's, so the result
    // is always later than `now`.
    if (now < today)
        return today;
    return QDateTime(now.date().addDays(1), sixPm, now.timeZone());
}

QList<QuietOption> alarmMuteDurations(const QDateTime &now) { return timeOptions(now); }

QList<QuietOption> shelveOptions(const QDateTime &now) { return timeOptions(now); }

QTime customShelveInitialTime(const QDateTime &now)
{
    // Only the time of day is kept, so it wraps at midnight: 23:20:45 gives 00:20.
    // customShelveUntil then places 00:20 on the next day, because today's has passed.
    const QTime later = now.addSecs(3600).time();
    return QTime(later.hour(), later.minute());
}

QDateTime customShelveUntil(const QDateTime &now, QTime picked)
{
    const QTime at(picked.hour(), picked.minute());
    const QDateTime today(now.date(), at, now.timeZone());
    // With the seconds dropped, picking the current minute means tomorrow: 14:20 picked at
    // 14:20:30 is 14:20:00, which is not after `now`.
    if (today > now)
        return today;
    return QDateTime(now.date().addDays(1), at, now.timeZone());
}

std::optional<QString> alertEquipment(const Alert &alert) { return nonEmptyLabel(alert, u"equipment"_s); }

std::optional<QString> alertRuleName(const Alert &alert) { return nonEmptyLabel(alert, u"alertname"_s); }

// The scope in the result can differ from the one asked for: equipment scope on an alert without
// that label comes back as a rule mute. Callers should read the scope from the choice, not from
// their own request.
AlertMuteChoice muteChoiceFor(const Alert &alert, AlertMuteScope scope, const QDateTime &until)
{
    const std::optional<QString> equipment = alertEquipment(alert);
    if (scope == AlertMuteScope::equipment && equipment)
        return {AlertMuteScope::equipment, *equipment, until};
    const auto it = alert.labels.constFind(u"alertname"_s);
    return {AlertMuteScope::rule, it != alert.labels.cend() ? *it : alert.alertname, until};
}

QList<std::pair<AlertMuteScope, QString>> unmuteRequests(const Alert &alert, const QSet<QString> &keys)
{
    QList<std::pair<AlertMuteScope, QString>> requests;
    // The key is built from scope and name, so a rule and a piece of equipment are looked up
    // separately. Both may be muted at once, and each then needs its own request.
    if (const auto rule = alertRuleName(alert); rule && keys.contains(alertMuteKey(AlertMuteScope::rule, *rule)))
        requests.append({AlertMuteScope::rule, *rule});
    if (const auto equipment = alertEquipment(alert);
        equipment && keys.contains(alertMuteKey(AlertMuteScope::equipment, *equipment)))
        requests.append({AlertMuteScope::equipment, *equipment});
    return requests;
}

QString muteErrorText(const std::exception_ptr &error)
{
    if (auto refusal = actingRefusalMessage(error))
        return *refusal;
    // Rethrowing is how the type behind an exception_ptr is found, and doing so with a null
    // pointer is undefined, hence the check. The catch-all swallows other exceptions so that they
    // end in the general text below.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const ConflictException &conflict) {
            return conflict.message();
        } catch (...) {
        }
    }
    return u"Couldn't update your mute. Try again."_s;
}

QString shelveErrorText(const std::exception_ptr &error, const QString &fallback)
{
    // Unlike muteErrorText, there is no separate branch for a ConflictException here; whatever
    // actingRefusalMessage gives no text for gets the caller's fallback.
    return actingRefusalMessage(error).value_or(fallback);
}

namespace quiettexts {

QString demoRefusal()
{
    return u"This is a shared demo account, so it can't mute alerts. On your own account, this mutes the alarm for you."_s;
}
QString muteTitle() { return u"Mute for you"_s; }
QString muteText()
{
    return u"Silences these alerts on YOUR devices only, for a while. Everyone else is still paged, and the alarm still shows here."_s;
}
QString justThisAlarm() { return u"Just this alarm"_s; }
QString allOf(const QString &equipment) { return u"All "_s + equipment; }
QString shelveTitle() { return u"Shelve alarm"_s; }
QString shelveText(const QString &alertname)
{
    return u"Mutes \""_s + alertname + u"\" for the chosen window. The alarm keeps firing — this only quiets the noise."_s;
}
QString customTime() { return u"Custom time…"_s; }
QString shelveUntil() { return u"Shelve until"_s; }
QString shelveFailed() { return u"Couldn't shelve this alarm. You may not have permission."_s; }
QString unshelveFailed() { return u"Couldn't un-shelve this alarm. You may not have permission."_s; }

} // namespace quiettexts

} // namespace korvo

/*
 * Keeps the time at which this device's mute ends and tells whether it still runs.
 * DeviceMuteNotifier holds the end and stores it as seconds since the epoch, while MutedUntilClock
 * supplies a current time that moves with each tick. deviceMutedUntilProvider joins the two, so a
 * mute runs out without anything being written. The other functions offer end times, label them
 * and word a failed update.
 */
#include "ui/devicemute/devicemute.h"

#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/freshness/freshnessclock.h"
#include "core/kernel/clockprovider.h"
#include "core/network/errorbody.h"
#include "core/network/httpfailure.h"
#include "design_system/formats/korvoformats.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qint64 kDaySeconds = 86'400;

// The preference store, or null when start-up gave none (tests of other parts).
std::shared_ptr<PreferenceStore> muteStore(const Ref &ref, bool watch)
{
    // build() watches the store, while mutedUntil() only reads it for a write. Only
    // UnimplementedError counts as having no store; other exceptions pass through.
    try {
        return watch ? ref.watch(preferencesProvider) : ref.read(preferencesProvider);
    } catch (const UnimplementedError &) {
        return nullptr;
    }
}

} // namespace

std::optional<QDateTime> DeviceMuteNotifier::build()
{
    const std::shared_ptr<PreferenceStore> store = muteStore(ref(), true);
    if (!store)
        return std::nullopt;
    const std::optional<qint64> seconds = store->getInt(deviceMutedUntilKey);
    if (!seconds)
        return std::nullopt;
    // An end already in the past is returned as it is; activeMuteExpiry() does the judging.
    return QDateTime::fromSecsSinceEpoch(*seconds).toLocalTime();
}

void DeviceMuteNotifier::mutedUntil(const std::optional<QDateTime> &value)
{
    // Set before the store is looked up, so the mute takes effect even when there is none to save
    // it.
    setState(value ? std::optional(value->toLocalTime()) : std::nullopt);
    const std::shared_ptr<PreferenceStore> store = muteStore(ref(), false);
    if (!store)
        return;
    if (value)
        store->setInt(deviceMutedUntilKey, value->toSecsSinceEpoch()); // whole seconds, the fraction dropped
    else
        store->remove(deviceMutedUntilKey);
}

QDateTime MutedUntilClock::build()
{
    const Ref r = ref();
    m_now = r.watch(freshnessClockProvider);
    m_timers = r.read(clockProvider).timers;
    start();
    // The ticks stop when the provider is cancelled and begin again on resume, so no timer runs in
    // between.
    r.onCancel([this] { stop(); });
    r.onResume([this] { start(); });
    r.onDispose([this] { stop(); });
    return m_now();
}

void MutedUntilClock::start()
{
    // Ends a running tick first, so that a second start() does not leave two timers going.
    stop();
    if (!m_timers)
        return;
    m_tick = m_timers->repeating(kMutedUntilTickMs, [this] { setState(m_now()); });
}

void MutedUntilClock::stop()
{
    m_tick.stop();
    m_tick = TimerHandle();
}

const NotifierProvider<DeviceMuteNotifier> deviceMuteProvider(u"deviceMuteProvider"_s);
const NotifierProvider<MutedUntilClock> mutedUntilClockProvider(u"mutedUntilClockProvider"_s);

const Provider<std::optional<QDateTime>> deviceMutedUntilProvider(
    u"deviceMutedUntilProvider"_s, [](Ref &ref) {
        // Watching the clock as well makes this run again on a tick, and the first one at or after
        // the end turns the value to none.
        return activeMuteExpiry(ref.watch(deviceMuteProvider), ref.watch(mutedUntilClockProvider));
    });

std::optional<QDateTime> activeMuteExpiry(const std::optional<QDateTime> &end, const QDateTime &now)
{
    // Strictly later: a mute that ends exactly now is over.
    if (end && *end > now)
        return end;
    return std::nullopt;
}

QList<MuteOption> muteOptions(const QDateTime &now)
{
    // The options count spans of 86,400 seconds from the same `now`, not calendar days. Across a
    // daylight-saving change, "1 day" chosen at 10:00 ends at 9:00 or 11:00 local time.
    return {
        {u"1 day"_s, now.addSecs(kDaySeconds)},
        {u"3 days"_s, now.addSecs(3 * kDaySeconds)},
        {u"7 days"_s, now.addSecs(7 * kDaySeconds)},
        {u"30 days"_s, now.addSecs(30 * kDaySeconds)},
    };
}

QDateTime pickedDateMuteEnd(const QDate &date)
{
    // The mute lasts through the picked day, up to 23:59 local time.
    return QDateTime(date, QTime(23, 59), Qt::LocalTime);
}

MuteDateRange muteDateRange(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    return {local, local.addSecs(7 * kDaySeconds), local.addSecs(365 * kDaySeconds)};
}

QString muteUntilLabel(const QDateTime &end)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime local = end.toLocalTime();
    // month() counts from 1, so March, month 3, is months[2]. `end` must be a valid time, as an
    // invalid date has month 0.
    return QString::fromLatin1(months[local.date().month() - 1]) + u' ' + QString::number(local.date().day()) +
           u", "_s + ds::KorvoFormats::clockTime(local);
}

QString deviceMuteErrorText(std::exception_ptr error)
{
    const QString fallback = u"Couldn't update the mute. Please try again."_s;
    if (!error)
        return fallback;
    try {
        // Rethrowing is how the type behind an exception_ptr is found out.
        std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        // Only a 409 that carries a response may show the server's own words, and only if they are
        // not empty. Other failures end at the general text.
        if (failure.statusCode() == 409 && failure.response()) {
            const std::optional<QString> detail = tolvanErrorDetail(failure.response()->data);
            if (detail && !detail->isEmpty())
                return *detail;
        }
    } catch (...) {
    }
    return fallback;
}

} // namespace korvo

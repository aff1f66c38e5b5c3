#pragma once
// A mute silences all alert push on this device until a chosen end. The end
// is kept in the preference store, as the backend was told it, and is not
// cleared when it passes: an end in the past simply means no active mute.
// The active mute follows a clock that ticks every 30 s while watched, so
// whatever shows it switches back within 30 s of the end.

#include "core/kernel/clock.h"
#include "core/kernel/providers.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace korvo {

inline const QString deviceMutedUntilKey = QStringLiteral("device_muted_until_epoch");
inline constexpr qint64 kMutedUntilTickMs = 30'000;

// The stored end, or none. Writes go through `mutedUntil` only after the
// backend accepted them.
class DeviceMuteNotifier final : public Notifier<std::optional<QDateTime>> {
public:
    // The stored whole epoch seconds as local time; none when absent or unreadable.
    [[nodiscard]] std::optional<QDateTime> build() override;
    // Publishes the end at once and writes (or removes) the preference
    // without waiting for the disk.
    void mutedUntil(const std::optional<QDateTime> &value);
};

// The app clock's time, refreshed every 30 s while someone watches.
class MutedUntilClock final : public Notifier<QDateTime> {
public:
    [[nodiscard]] QDateTime build() override;

private:
    void start();
    void stop();

    std::function<QDateTime()> m_now;
    std::shared_ptr<TimerFactory> m_timers;
    TimerHandle m_tick;
};

extern const NotifierProvider<DeviceMuteNotifier> deviceMuteProvider;
extern const NotifierProvider<MutedUntilClock> mutedUntilClockProvider;
// The stored end while it lies after the ticking clock, else none.
extern const Provider<std::optional<QDateTime>> deviceMutedUntilProvider;

// `end` when it lies strictly after `now`, else none.
[[nodiscard]] std::optional<QDateTime> activeMuteExpiry(const std::optional<QDateTime> &end, const QDateTime &now);

struct MuteOption {
    QString label;
    QDateTime until;
    friend bool operator==(const MuteOption &, const MuteOption &) = default;
};
// "1 day", "3 days", "7 days", "30 days" after `now`, as instants (a
// daylight-saving change moves the local clock time of the end).
[[nodiscard]] QList<MuteOption> muteOptions(const QDateTime &now);
// The end of a mute until a picked date: 23:59 local time on that date.
[[nodiscard]] QDateTime pickedDateMuteEnd(const QDate &date);

// The date picker's range for "Pick a date…": from today, starting a week
// ahead, up to 365 days ahead.
struct MuteDateRange {
    QDateTime first;
    QDateTime initial;
    QDateTime last;
};
[[nodiscard]] MuteDateRange muteDateRange(const QDateTime &now);

// "Oct 9, 5:30 PM": the end of a mute in local time.
[[nodiscard]] QString muteUntilLabel(const QDateTime &end);

// A 409 with a backend detail shows that detail; any other failure
// "Couldn't update the mute. Please try again."
[[nodiscard]] QString deviceMuteErrorText(std::exception_ptr error);

} // namespace korvo

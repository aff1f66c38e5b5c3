#pragma once
// The on-screen phase of an installer update: drives the updater on a timer
// (first check 10 s after it is built, then every 120 s) and holds the ready
// dialog back while the user chose "Later".

#include "core/kernel/clock.h"
#include "core/kernel/notifier.h"

#include <QMetaType>
#include <QObject>

#include <memory>

namespace korvo {

class DesktopUpdater;

namespace update {
Q_NAMESPACE
// stalled: the download stopped delivering data; the strip says so and
// offers to try again (the next periodic check also does).
enum class DesktopUpdatePhase { idle, downloading, stalled, ready };
Q_ENUM_NS(DesktopUpdatePhase)
} // namespace update
using update::DesktopUpdatePhase;

struct DesktopUpdateState {
    DesktopUpdatePhase phase = DesktopUpdatePhase::idle;
    bool snoozed = false;  // "Later": the ready dialog is held back
    bool operator==(const DesktopUpdateState &) const = default;
};

class DesktopUpdateController : public Notifier<DesktopUpdateState> {
public:
    static constexpr qint64 firstCheckMs = 10'000;
    static constexpr qint64 checkEveryMs = 120'000;
    static constexpr qint64 defaultSnoozeMs = 900'000;

    [[nodiscard]] DesktopUpdateState build() override;
    void snooze(qint64 durationMs = defaultSnoozeMs);
    void installAndRelaunch();
    // A stalled download: try again now.
    void retry();

private:
    void check();

    std::shared_ptr<DesktopUpdater> m_updater;
    TimerHandle m_first;
    TimerHandle m_periodic;
    TimerHandle m_snooze;
};

extern const NotifierProvider<DesktopUpdateController> desktopUpdateProvider;

} // namespace korvo

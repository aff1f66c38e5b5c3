#pragma once
// The report entry as a test sees it: every report asked for is recorded
// (the item it was opened from and the panel pointed at), and the test
// switches reporting off and on while views show. Off at first, as it is in
// a build without field reports, so that views that do not test reporting
// look as they always did. Header-only: a test that includes it links the
// views that read the entry.

#include "clock/virtualclock.h"
#include "core/kernel/container.h"
#include "ui/reporting/reportentry.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvo::testing {

class ReportRecorder {
public:
    struct Opened {
        QPointer<QQuickItem> context;
        std::optional<qint64> suspectPanelId;
    };

    // Goes into the container's overrides.
    [[nodiscard]] Override override() const
    {
        return overrideWith(reportEntryProvider, [state = m_state](Ref &) {
            return ReportEntry{state->suppressed, [state](QPointer<QQuickItem> context, std::optional<qint64> panel) {
                                   state->opened.push_back(Opened{std::move(context), panel});
                               }};
        });
    }
    // Switches reporting off or on; views follow on the container's next turn.
    void setSuppressed(ProviderContainer &container, bool on)
    {
        m_state->suppressed = on;
        container.invalidate(reportEntryProvider);
    }
    [[nodiscard]] const std::vector<Opened> &opened() const { return m_state->opened; }
    // The panels of the reports asked for, in order (nullopt: none).
    [[nodiscard]] std::vector<std::optional<qint64>> panels() const
    {
        std::vector<std::optional<qint64>> out;
        for (const Opened &o : m_state->opened)
            out.push_back(o.suspectPanelId);
        return out;
    }

private:
    struct State {
        bool suppressed = true;
        std::vector<Opened> opened;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Presses the middle of `item`, holds it past the platform's press-and-hold
// interval on `delays` (the design system's delay timers), and lets go;
// `settle` runs after the hold and after the release. QTest stamps the
// release a moment after the press, so Qt's own handlers would take it for
// a tap unless something ends the press.
inline void longPress(QQuickWindow *window, const QQuickItem *item, VirtualClock &delays,
                      const std::function<void()> &settle)
{
    const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval();
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    delays.advance(hold + 1);
    settle();
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    delays.advance(hold);
    settle();
}

} // namespace korvo::testing

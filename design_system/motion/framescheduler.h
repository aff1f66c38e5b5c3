#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QQuickWindow;

namespace korvo::ds {

// Tells whether a frame is being prepared and runs work once it is over, so
// that grant changes (and the repaints they cause) stay out of the polish and
// sync phases of a frame.
class FrameScheduler {
public:
    virtual ~FrameScheduler() = default;
    [[nodiscard]] virtual bool inFrame() const = 0;
    virtual void addEndOfFrameCallback(std::function<void()> fn) = 0;
};

// A frame scheduler driven by hand: tests open and close frames themselves.
class ManualFrameScheduler final : public FrameScheduler {
public:
    void beginFrame();
    // Closes the frame, then runs the callbacks registered during it in order.
    void endFrame();
    [[nodiscard]] bool inFrame() const override;
    void addEndOfFrameCallback(std::function<void()> fn) override;

private:
    bool m_inFrame = false;
    std::vector<std::function<void()>> m_callbacks;
};

// Follows the frames of a Qt Quick window: a frame starts when the window has
// advanced its animations (before polishing and synchronising) and ends when
// control returns to the event loop after it.
class WindowFrameScheduler final : public QObject, public FrameScheduler {
    Q_OBJECT
public:
    explicit WindowFrameScheduler(QQuickWindow *window, QObject *parent = nullptr);
    [[nodiscard]] QQuickWindow *window() const;
    [[nodiscard]] bool inFrame() const override;
    void addEndOfFrameCallback(std::function<void()> fn) override;

private:
    void frameStarted();
    void frameEnded();

    QPointer<QQuickWindow> m_window;
    bool m_inFrame = false;
    std::vector<std::function<void()>> m_callbacks;
};

} // namespace korvo::ds

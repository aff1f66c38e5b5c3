#pragma once
// The host's top-level window. In Qt Quick the engine draws straight into a
// window of its own, so the native window and the engine's view are one
// QQuickView: HostWindow makes it (hidden, titled, placed and sized in
// logical pixels, which Qt scales by the screen's DPI), shows it on request
// and tells subclasses when it appears and goes.

#include <QObject>
#include <QPoint>
#include <QQuickView>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

namespace korvo::host {

class TitleBarTheme;

// Reports a close that the window accepted (the user's or a program's).
class NativeWindow : public QQuickView {
    Q_OBJECT
public:
    NativeWindow() = default;

Q_SIGNALS:
    void closed();

protected:
    bool event(QEvent *e) override;
};

class HostWindow {
public:
    explicit HostWindow(TitleBarTheme &titleBar);
    virtual ~HostWindow();
    HostWindow(const HostWindow &) = delete;
    HostWindow &operator=(const HostWindow &) = delete;

    // Drops an earlier window, makes a new hidden one and answers
    // OnWindowCreated.
    bool OpenNativeWindow(const QString &title, QPoint origin, QSize size);
    bool ShowNormal();
    // When set, closing the window ends the event loop with code 0 and the
    // closed window stays, hidden, until this object goes.
    void SetQuitWhenClosed(bool quit) { m_quitWhenClosed = quit; }
    [[nodiscard]] QRect ClientArea() const;
    // Runs OnWindowDestroyed, then destroys the window.
    void CloseNativeWindow();

    [[nodiscard]] NativeWindow *nativeWindow() const { return m_window.get(); }

protected:
    virtual bool OnWindowCreated() { return true; }
    virtual void OnWindowDestroyed() {}

private:
    void HandleClosed();

    TitleBarTheme &m_titleBar;
    bool m_quitWhenClosed = false;
    std::unique_ptr<NativeWindow> m_window;
    QObject m_context; // queued close handling; dropped with this object
};

} // namespace korvo::host

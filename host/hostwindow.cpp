#include "hostwindow.h"

#include "platform/processplatform.h"

#include <QCoreApplication>
#include <QEvent>

namespace korvo::host {

bool NativeWindow::event(QEvent *e)
{
    const bool isClose = e->type() == QEvent::Close;
    const bool result = QQuickView::event(e);
    if (isClose && e->isAccepted())
        Q_EMIT closed();
    return result;
}

HostWindow::HostWindow(TitleBarTheme &titleBar) : m_titleBar(titleBar) {}

HostWindow::~HostWindow()
{
    // Subclasses have released their part already; only the window is left.
    m_window.reset();
}

bool HostWindow::OpenNativeWindow(const QString &title, QPoint origin, QSize size)
{
    CloseNativeWindow();
    m_window = std::make_unique<NativeWindow>();
    m_window->setTitle(title);
    m_window->setPosition(origin);
    m_window->resize(size);
    m_titleBar.Apply(m_window.get());
    // The window is gone only after its close event has been handled, so
    // tear down from the event loop.
    QObject::connect(m_window.get(), &NativeWindow::closed, &m_context, [this] { HandleClosed(); },
                     Qt::QueuedConnection);
    return OnWindowCreated();
}

bool HostWindow::ShowNormal()
{
    if (!m_window)
        return false;
    m_window->showNormal();
    return true;
}

QRect HostWindow::ClientArea() const
{
    if (!m_window)
        return {};
    return QRect(QPoint(0, 0), m_window->size());
}

void HostWindow::CloseNativeWindow()
{
    OnWindowDestroyed();
    m_window.reset();
}

void HostWindow::HandleClosed()
{
    if (!m_window)
        return;
    if (m_quitWhenClosed) {
        // The closed window stays, hidden, until this object goes: ending
        // the loop first lets a quick exit skip the scene's teardown.
        OnWindowDestroyed();
        QCoreApplication::exit(0);
        return;
    }
    std::unique_ptr<NativeWindow> closing = std::move(m_window);
    OnWindowDestroyed();
    closing.reset();
}

} // namespace korvo::host

#include "moc_hostwindow.cpp"

#include "ui/viewmodel/screenviewmodel.h"

#include "core/errors/reporterror.h"

using namespace Qt::StringLiterals;

namespace korvo {

ScreenViewModel::ScreenViewModel(QObject *parent)
    : ViewModel(parent)
{
}

ScreenViewModel::~ScreenViewModel()
{
    // Nothing calls back into the subclass, which is gone already.
    m_watch.close();
}

void ScreenViewModel::attached()
{
    // The first state at once, so the screen's first frame shows it.
    rebuild();
    screenAttached();
}

void ScreenViewModel::stateChanged()
{
    if (m_reading)
        return;
    // What nobody sees is not built: the provider keeps the latest value.
    if (pageHidden()) {
        m_stale = true;
        return;
    }
    scheduleRebuild();
}

void ScreenViewModel::pageShown()
{
    if (m_stale)
        rebuild();
}

void ScreenViewModel::rebuild()
{
    if (!isAttached() || container().isDisposed())
        return;
    m_stale = false;
    if (m_refresh) {
        m_reading = true;
        try {
            m_status = m_refresh();
            m_reading = false;
        } catch (...) {
            m_reading = false;
            const std::exception_ptr error = std::current_exception();
            reportError(error, u"screen state"_s);
            m_status = screenStatusFrom(false, false, false, error, m_errorText);
        }
    }
    Q_EMIT changed();
}

} // namespace korvo

#include "moc_screenviewmodel.cpp"

/*
 * Keeps a typed view of the release notes up to date: the state callback rebuilds the view at the
 * current width and derives the screen's status from the notes.
 */
#include "features/settings/ui/whatsnewscreenmodel.h"

#include "core/errors/reporterror.h"
#include "routing/ui/routerview.h"

namespace korvo {

WhatsNewScreenModel::WhatsNewScreenModel(QObject *parent)
    : ScreenViewModel(parent)
{
    connect(this, &WhatsNewScreenModel::inputsChanged, this, &WhatsNewScreenModel::inputChanged);
    watchState([]() -> const auto & { return whatsNewScreenStateProvider; },
               [this](const WhatsNewScreenState &state) {
                   m_view = WhatsNewView::of(state, m_width);
                   return statusOf(state.notes, &WhatsNewScreenState::isEmpty);
               },
               describeError);
}

void WhatsNewScreenModel::setWidth(double width)
{
    // qFuzzyCompare does not work against zero, so both sides are shifted by one; the initial
    // width 0 is compared as 1.
    if (qFuzzyCompare(m_width + 1, width + 1))
        return;
    m_width = width;
    Q_EMIT inputsChanged();
}

void WhatsNewScreenModel::proceed()
{
    if (!isAttached())
        return;
    continueFromWhatsNew(container(), routing::RouterView::routerFor(this));
}

} // namespace korvo

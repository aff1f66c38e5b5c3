/*
 * Connects the developer readings state to its QML page. For each state the model hands the rows
 * to DevReadingRows, derives the shared status, and builds the view from both state and status, so
 * the status line agrees with the phase.
 */
#include "features/dashboards/ui/devreadingsmodel.h"

#include "features/dashboards/state/devreadingstexts.h"

namespace korvo {

DevReadingsView DevReadingsView::of(const DevReadingsState &state, const ScreenStatus &status)
{
    DevReadingsView view;
    const DevReadingsPage *page = state.page.valueOrNull();
    view.siteSlug = page ? page->slug : QString();
    view.title = devreadings::pageTitle(view.siteSlug);
    switch (status.phase) {
    case ScreenPhase::loading:
        view.statusText = devreadings::loadingList;
        break;
    case ScreenPhase::failed:
        view.statusText = status.errorText;
        break;
    case ScreenPhase::refreshing:
    case ScreenPhase::ready:
    case ScreenPhase::empty:
        // Once loading is over without failure, the page's own note supplies the text, in the
        // empty phase as well.
        view.statusText = page ? page->note : QString();
        break;
    }
    return view;
}

DevReadingsModel::DevReadingsModel(QObject *parent)
    : ScreenViewModel(parent)
    , m_rows(new DevReadingRows(this))
    , m_view(DevReadingsView::of({}, {}))
{
    watchState([]() -> const auto & { return devReadingsStateProvider; },
               [this](const DevReadingsState &state) {
                   const DevReadingsPage *page = state.page.valueOrNull();
                   // A state without a page clears the rows. With a page, setRows decides between
                   // updating in place and resetting.
                   m_rows->setRows(page ? page->rows : QList<DevReadingRow>());
                   const ScreenStatus status = statusOf(state.page, &DevReadingsPage::isEmpty);
                   m_view = DevReadingsView::of(state, status);
                   return status;
               },
               devReadingsErrorText);
}

DevReadingsModel::~DevReadingsModel() = default;

} // namespace korvo

#include "moc_devreadingsmodel.cpp"

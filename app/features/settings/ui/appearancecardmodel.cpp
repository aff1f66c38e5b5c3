/*
 * Feeds the appearance card and carries its choices back. The provider's state and the window
 * width are folded into one AppearanceCardView; the actions never touch that view but write to a
 * preference's notifier, and the card changes when the provider reports the new state. Actions
 * need the container, so they do nothing while the model is not attached.
 */
#include "appearancecardmodel.h"

#include "features/settings/state/reducemotion.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/appearance/wallmountpref.h"

using namespace Qt::StringLiterals;

namespace korvo {

AppearanceCardView AppearanceCardView::of(const AppearanceCardState &state, double windowWidth)
{
    AppearanceCardView view;
    view.mode = state.mode;
    // Judged by the appearance in force, not the choice, so Auto offers the row while it resolves
    // to dark on a wide enough window.
    view.wallMountShown = wallMountRowShown(state.resolved, windowWidth);
    view.wallMount = state.wallMount;
    view.reduceMotion = state.reduceMotion;
    view.density = state.density;
    view.fill = state.fill;
    return view;
}

// Each segment carries the enumerator's own number, which chooseDensity casts back, so the list
// can be reordered without changing what a segment means.
QList<AppearanceDensitySegment> AppearanceCardView::densitySegments()
{
    return {
        {static_cast<int>(DashboardDensityPref::automatic), appearancetexts::densityAuto},
        {static_cast<int>(DashboardDensityPref::compact), appearancetexts::densityCompact},
        {static_cast<int>(DashboardDensityPref::comfortable), appearancetexts::densityComfortable},
    };
}

AppearanceCardBodyModel::AppearanceCardBodyModel(QObject *parent)
    : ScreenViewModel(parent)
{
    watchState([]() -> const auto & { return appearanceCardStateProvider; },
               [this](const AppearanceCardState &state) {
                   m_view = AppearanceCardView::of(state, m_windowWidth);
                   return screenStatusFrom(false, true, false, nullptr, {});
               },
               [](std::exception_ptr) { return QString(); });
}

void AppearanceCardBodyModel::setWindowWidth(double width)
{
    if (width == m_windowWidth)
        return;
    m_windowWidth = width;
    Q_EMIT windowWidthChanged();
    // The width is not part of the provider's state, so a resize has to ask for the view to be
    // worked out again.
    inputChanged();
}

void AppearanceCardBodyModel::chooseMode(int mode)
{
    // The number arrives as a plain int and is checked before the cast. highContrast serves as the
    // upper end, so a mode added after it would be ignored here.
    if (!isAttached() || mode < 0 || mode > static_cast<int>(AppearanceMode::highContrast))
        return;
    container().read(appearanceModeProvider.notifier()).mode(static_cast<AppearanceMode>(mode));
}

void AppearanceCardBodyModel::setWallMount(bool on)
{
    if (isAttached())
        container().read(wallMountPrefProvider.notifier()).isEnabled(on);
}

void AppearanceCardBodyModel::setReduceMotion(bool on)
{
    if (isAttached())
        container().read(reduceMotionProvider.notifier()).isEnabled(on);
}

void AppearanceCardBodyModel::chooseDensity(int density)
{
    if (!isAttached() || density < 0 || density > static_cast<int>(DashboardDensityPref::comfortable))
        return;
    container().read(dashboardDensityPrefProvider.notifier()).pref(static_cast<DashboardDensityPref>(density));
}

void AppearanceCardBodyModel::setFill(bool on)
{
    if (isAttached())
        container().read(dashboardFillPrefProvider.notifier()).isEnabled(on);
}

} // namespace korvo

#include "moc_appearancecardmodel.cpp"

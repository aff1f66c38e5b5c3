/*
 * Works out the dashboard list's frame from the width it is given and the spacing set.
 * dashboardsFrameFor runs the steps in order, since each needs the one before: form factor,
 * gutter, content width, columns, card width. DashboardsFrameMetrics keeps the last frame for QML
 * and recomputes it when the width changes.
 */
#include "features/dashboards/ui/dashboardlistlayout.h"

#include "design_system/theme/fernlo.h"

#include <algorithm>
#include <cmath>

namespace korvo {

int columnsFor(ds::KorvoFormFactor formFactor, double width)
{
    double minCard = 0;
    switch (formFactor) {
    case ds::KorvoFormFactor::large:
        minCard = 280;
        break;
    case ds::KorvoFormFactor::medium:
        minCard = 240;
        break;
    case ds::KorvoFormFactor::compact:
        return 1;
    }
    // Written as a negation so that NaN also ends in one column, along with zero and negative
    // widths.
    if (!(width > 0))
        return 1;
    // n cards have n - 1 gaps between them, so one gap is added to both sides of the division. A
    // large width of 1120 gives 1132 / 292 = 3.87, so 3 columns; a medium one of 200 gives 0,
    // raised to 1 below.
    const double fit = std::floor((width + kDashboardsCardGap) / (minCard + kDashboardsCardGap));
    return static_cast<int>(std::max(1.0, std::min(3.0, fit)));
}

double gutterFor(const ds::FernloSpacing &spacing, ds::KorvoFormFactor formFactor)
{
    switch (formFactor) {
    case ds::KorvoFormFactor::large:
        return spacing.gutterLarge;
    case ds::KorvoFormFactor::medium:
        return spacing.gutterMedium;
    case ds::KorvoFormFactor::compact:
        break;
    }
    return spacing.gutterCompact;
}

double cardWidthFor(double width, int columns)
{
    if (columns < 1)
        return 0;
    const double w = (width - (columns - 1) * kDashboardsCardGap) / columns;
    // Rounding down keeps cards plus gaps within the width: 1120 in 3 columns is 1096 / 3, so
    // 365.33.
    return w > 0 ? std::floor(w * 100) / 100 : 0;
}

DashboardsFrame dashboardsFrameFor(const ds::FernloSpacing &spacing, double width)
{
    DashboardsFrame frame;
    frame.formFactor = ds::formFactorFor(width);
    frame.gutter = gutterFor(spacing, frame.formFactor);
    frame.contentWidth = std::max(0.0, std::min(width - 2 * frame.gutter, kDashboardsMaxContentWidth));
    frame.columns = columnsFor(frame.formFactor, frame.contentWidth);
    frame.cardWidth = cardWidthFor(frame.contentWidth, frame.columns);
    return frame;
}

DashboardsFrameMetrics::DashboardsFrameMetrics(QObject *parent)
    : QObject(parent)
{
}

void DashboardsFrameMetrics::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    const ds::Fernlo *theme = ds::Fernlo::of(this);
    m_frame = dashboardsFrameFor(theme ? theme->spacing() : ds::FernloSpacing::standard(), width);
    Q_EMIT changed();
}

} // namespace korvo

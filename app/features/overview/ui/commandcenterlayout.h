#pragma once
// The overview page's measures for a width (gutter, group and trend columns,
// the skeleton's hero height, padding and content width), the trend note,
// the drill locations and the page's fixed texts. Plain functions, so tests
// reach them without a window.

#include "data/timewindow/timerange.h"
#include "design_system/theme/korvoformfactor.h"
#include "design_system/tokens/fernlospacing.h"
#include "routing/dashboardlocation.h"

#include <QList>
#include <QMarginsF>
#include <QString>

#include <exception>
#include <optional>

namespace korvo {

struct CommandCenterLayout {
    ds::KorvoFormFactor formFactor = ds::KorvoFormFactor::compact;
    double gutter = 16;
    int groupColumns = 1;
    int trendColumns = 0; // 0: the trends link instead of the band
    double skeletonHeroHeight = 236;

    friend bool operator==(const CommandCenterLayout &, const CommandCenterLayout &) = default;
};

// The row of the page's layout table for the width offered to the page.
[[nodiscard]] CommandCenterLayout commandCenterLayoutFor(const ds::FernloSpacing &spacing, double width);

// The larger of the gutter and (w − 2400) / 2: the content never grows
// wider than 2400 and stays centred.
[[nodiscard]] double horizontalFor(const ds::FernloSpacing &spacing, double width);
[[nodiscard]] double contentWidthFor(const ds::FernloSpacing &spacing, double width);
// Left and right the horizontal padding, top the base unit, bottom the gutter.
[[nodiscard]] QMarginsF pagePadding(const ds::FernloSpacing &spacing, double horizontal, double bottom);

// The widths of `count` cells cut into rows of `columns` across `width`,
// `gap` apart; the last cell of a row takes what is left of it. One column
// stacks them at full width.
[[nodiscard]] QList<double> columnRows(qsizetype count, int columns, double width, double gap);

// "24h · 6 time-series" when the window's length is one of the header's
// presets, else "6 time-series".
[[nodiscard]] QString trendNoteFor(const TimeRange &range, int chartCount);

namespace commandcentertexts {
inline QString title() { return QStringLiteral("Overview"); }
inline QString noDashboards() { return QStringLiteral("No dashboards for this site"); }
inline QString loadFailed() { return QStringLiteral("Couldn't load the overview. Check your connection and try again."); }
inline QString offline() { return QStringLiteral("Offline \u2014 showing the last data received."); }
inline QString systemGroups() { return QStringLiteral("SYSTEM GROUPS"); }
inline QString trends() { return QStringLiteral("TRENDS"); }
inline QString loading() { return QStringLiteral("Loading"); }
inline QString plantStatus() { return QStringLiteral("Plant status"); }
// The sentence for a failed load of the overview, whatever failed.
inline QString failure(std::exception_ptr) { return loadFailed(); }
} // namespace commandcentertexts

} // namespace korvo

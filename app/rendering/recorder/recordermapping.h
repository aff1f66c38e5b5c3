#pragma once
// A time-series panel and its frames turned into recorder pens: one per
// number field, in frame and field order, with the pen colour ramp of the
// appearance. Pure; no state between calls.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "design_system/palette/fernlopalette.h"
#include "grafana_compat/theme/korvografanatheme.h"
#include "rendering/recorder/recorderseries.h"

#include <QColor>
#include <QList>
#include <QString>

namespace korvo {

struct RecorderMapping {
    QList<RecorderSeries> series;
    QString leftUnit;
    QString rightUnit;

    // `ramp` holds at least one colour (the first colour of the dark ramp is
    // used when it is empty); `defaultColor` is the palette's primary text.
    [[nodiscard]] static RecorderMapping fromPanel(const Panel &panel, const QList<DataFrame> &frames,
                                                   const KorvoGrafanaTheme &theme, const QList<QColor> &ramp,
                                                   const QColor &defaultColor);

    friend bool operator==(const RecorderMapping &, const RecorderMapping &) = default;
};

// The four pen colours of a palette; pens take them in turn.
[[nodiscard]] QList<QColor> recorderPenRamp(const ds::FernloPalette &palette);
// The ramp of an appearance's palette (the system appearance draws dark).
[[nodiscard]] QList<QColor> recorderPenRamp(ds::AppearanceMode mode);

// A recorder colour text: "#RRGGBB", "#AARRGGBB", or "rgb(...)"/"rgba(...)"
// with three integer channels (each taken modulo 256, alpha ignored);
// anything else, "#RGB" included, gives the fallback.
[[nodiscard]] QColor parseRecorderColor(const QString &text, const QColor &fallback);

// The colour of a pen's last-value pill: a threshold colour only once the
// value reaches the second step or a higher one.
[[nodiscard]] QColor recorderPillColor(const QList<RecorderThreshold> &thresholds, const QColor &defaultColor,
                                       double value);

} // namespace korvo

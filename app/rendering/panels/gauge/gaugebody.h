#pragma once
// What the gauge panel's radial gauge shows outside a dashboard grid, made
// from the panel's defaults alone (the value field's own settings and the
// panel's overrides play no part). Pure.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "design_system/components/instruments/korvogaugepainter.h"
#include "design_system/tokens/fernlocolors.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The grey of a colour text that cannot be read.
inline constexpr QRgb kGaugeUnreadableColor = 0xFF8E8E93;

// A colour text of the gauge: trimmed; "#" with 3 hex digits (each doubled),
// 6 (opaque) or 8 (#RRGGBBAA, alpha last, as everywhere in this app), any
// other count of hex digits read as a number whose low 32 bits are alpha,
// red, green, blue; "rgb(...)"/"rgba(...)" as the table reads it. Anything
// else gives the grey kGaugeUnreadableColor.
[[nodiscard]] QColor gaugeParseColor(const QString &text);

// The first field, over the frames in order, that is not a time field,
// whatever its type.
[[nodiscard]] std::optional<Field> gaugeValueField(const QList<DataFrame> &frames);

// The gauge's inputs but its size class: the last non-null value (NaN for
// none) formatted by the panel defaults; min and max from the defaults (else
// 0 and 100), one band per threshold step, the display colour (primary text
// without one). Without a value field or panel defaults: the empty gauge in
// the no-data state. Stale data gives the stale state.
[[nodiscard]] ds::KorvoGaugeInputs gaugeBodyOf(const QList<DataFrame> &frames, const Panel &panel,
                                                const KorvoGrafanaTheme &theme, const ds::FernloColors &colors,
                                                bool isStale);

} // namespace korvo

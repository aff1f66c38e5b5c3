#pragma once
// The instrument presentation shared by the single-value panels (stat and
// gauge): the panel's reading mapped for the design system's instrument
// panel, and the legend of its bands for the tooltip. Pure.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "design_system/components/instruments/instrumentreading.h"
#include "design_system/tokens/fernlocolors.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QList>
#include <QString>

namespace korvo {

struct SingleValueInstrument {
    ds::InstrumentReading reading;
    QString rangeText;
};

// resolveReading, ReadingPipeline::of and mapInstrumentReading with the
// panel title as label. A panel override whose value cannot be read is left
// out rather than failing the panel, as the pipeline does.
[[nodiscard]] SingleValueInstrument singleValueInstrument(const ds::FernloColors &colors,
                                                          const QList<DataFrame> &frames, bool isStale,
                                                          const Panel &panel, const KorvoGrafanaTheme &theme);

} // namespace korvo

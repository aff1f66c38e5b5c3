#pragma once
// The bar-gauge panel's instrument side: which (reducer, field) pairs become
// instruments, how many rows the dashboard lays out for them, the reading of
// each row and the tooltip of the cell. Pure; BargaugePanel.qml draws them.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "design_system/components/instruments/instrumentreading.h"
#include "design_system/tokens/fernlocolors.h"
#include "rendering/readings/readingstate.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace korvo {

// One instrument of the panel: the legend of its bands and its reading.
struct BargaugeInstrumentRow {
    QString rangeText;
    ds::InstrumentReading reading;
};

class BargaugePanel {
public:
    // How many instrument rows the panel draws for these frames; at least 1.
    [[nodiscard]] static int instrumentRowCount(const Panel &panel, const QList<DataFrame> &frames);

    // (calc id, field) per instrument, field-major, at most the panel's
    // limit: every number field of every frame when the panel has a field
    // configuration, none without one.
    [[nodiscard]] static QList<std::pair<QString, Field>> instrumentBars(const Panel &panel,
                                                                         const QList<DataFrame> &frames);

    // One row per bar (one neutral row from no data without bars). A lone bar
    // keeps the panel title; several are labelled with their field titles.
    [[nodiscard]] static QList<BargaugeInstrumentRow> instrumentRows(const ds::FernloColors &colors,
                                                                     const Panel &panel,
                                                                     const QList<DataFrame> &frames, bool isStale,
                                                                     const KorvoGrafanaTheme &theme);

    // The reading of each row as instrumentRows resolves it, in row order
    // (one reading from no data without bars).
    [[nodiscard]] static QList<ReadingState> rowReadings(const ds::FernloColors &colors, const Panel &panel,
                                                         const QList<DataFrame> &frames, bool isStale,
                                                         const KorvoGrafanaTheme &theme);

    // The cell's tooltip: the common range text of the rows, else one
    // "label: range" line per row with a range text; and the time of the data.
    [[nodiscard]] static QString instrumentTooltip(const QList<BargaugeInstrumentRow> &rows,
                                                   const std::optional<QDateTime> &staleTimestamp);

    // The panel with "reduceOptions" -> "calcs" set to [calcId] alone.
    [[nodiscard]] static Panel perCalcPanel(const Panel &panel, const QString &calcId);
    // The field's display name after the panel defaults and overrides when it
    // is a non-empty text, else its name.
    [[nodiscard]] static QString fieldTitle(const Field &field, const Panel &panel);
};

} // namespace korvo

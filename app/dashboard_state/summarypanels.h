#pragma once
// Which panels a dashboard's summary reads, and which variables its bar shows.

#include "data/sitedata/model/dashboard.h"

#include <QList>

#include <optional>

namespace korvo {

// A single-value panel ("stat", "gauge", "bargauge") with the id of the
// section (row) it sits under; none above the first row.
struct SummaryPanel {
    Panel panel;
    std::optional<int> sectionId;

    friend bool operator==(const SummaryPanel &, const SummaryPanel &) = default;
};

// The single-value panels in reading order, following the authored collapsed
// flags: a collapsed row lists its nested panels, an open row's panels follow
// it at top level.
[[nodiscard]] QList<SummaryPanel> summaryPanels(const Dashboard &dashboard);
// Top-level "timeseries" panels plus those nested in collapsed rows.
[[nodiscard]] int summaryChartCount(const Dashboard &dashboard);
// Panels that could not be read, at any depth (those folded into rows
// included): each is a tile the page cannot show. A row that did not read
// is not counted: it still heads its section.
[[nodiscard]] int summaryRefusedCount(const Dashboard &dashboard);
// The template variables a user may change (every type but "constant"), in
// order; none without a dashboard.
[[nodiscard]] QList<TemplateVariable> pickableVariables(const Dashboard *dashboard);

} // namespace korvo

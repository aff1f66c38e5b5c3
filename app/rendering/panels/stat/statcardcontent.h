#pragma once
// What a stat panel shows outside a dashboard grid: the stat card's value
// text, colour, colour mode, breaching-red flag, sparkline and name, made
// from the panel, its frames and the dashboard theme. Pure.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "design_system/components/rows/statusrecipe.h"
#include "design_system/tokens/fernlocolors.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The panel options the card reads; a value of the wrong type counts as
// absent.
struct StatOptions {
    ds::StatColorMode colorMode = ds::StatColorMode::value; // "colorMode": "background" floods the card
    bool showSparkline = false;                             // "graphMode": "area"
    bool showName = true;                                   // "textMode": not "value" nor "none"

    friend bool operator==(const StatOptions &, const StatOptions &) = default;
};

[[nodiscard]] StatOptions statOptionsOf(const Panel &panel);

struct StatCardContent {
    QString valueText;
    QColor color;
    ds::StatColorMode colorMode = ds::StatColorMode::value;
    bool breachingRed = false;
    std::optional<QList<double>> sparkline;
    std::optional<QString> name; // also the card's accessible label

    friend bool operator==(const StatCardContent &a, const StatCardContent &b)
    {
        return a.valueText == b.valueText && a.color.rgba() == b.color.rgba() && a.colorMode == b.colorMode
            && a.breachingRed == b.breachingRed && a.sparkline == b.sparkline && a.name == b.name;
    }
};

// The card of the panel's value field (the first number field, else the
// first field that is not a time): reduced by the panel's first reducer and
// formatted with value mappings applied. Without a value field: the panel's
// noValue text in the secondary text colour.
[[nodiscard]] StatCardContent statCardContent(const QList<DataFrame> &frames, const Panel &panel,
                                              const KorvoGrafanaTheme &theme, const ds::FernloColors &colors);

// Whether a present, non-NaN value lies in a threshold step that the theme
// resolves to its own red, with the config colouring by thresholds.
[[nodiscard]] bool statIsBreachingRed(const std::optional<FieldConfigDefaults> &config,
                                      std::optional<double> value, const KorvoGrafanaTheme &theme);

} // namespace korvo

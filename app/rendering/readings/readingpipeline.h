#pragma once

// What a single-value panel hands to the instrument mapper beside its reading:
// a number formatter that never applies value mappings (for mark labels and
// range legends), and the colour name and colour of a value-mapped or text
// state. A pure function of the panel's frames, the panel and the theme.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "grafana_compat/display/displayprocessor.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// An immutable value; callers memoise it with their other per-input results.
struct ReadingPipeline {
    // The resolved value field's display function with its value mappings
    // removed: numbers always show as numbers.
    DisplayProcessor displayProcessor;
    // The colour of the mapping matching the reduced value; for a text value
    // coloured by thresholds, the base step's colour; else absent.
    std::optional<QString> mappedColorName;
    // mappedColorName resolved through the theme; for a text value outside
    // thresholds colouring, the display colour of that text; else absent.
    std::optional<QColor> color;

    // Never fails: absent inputs give absent fields.
    [[nodiscard]] static ReadingPipeline of(const QList<DataFrame> &frames, const Panel &panel,
                                            const KorvoGrafanaTheme &theme);
};

} // namespace korvo

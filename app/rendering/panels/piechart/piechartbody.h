#pragma once
// What a "piechart" panel shows: its slices, taken from category rows (a text
// field naming each slice, a number field sizing it) or from wide data (every
// number field reduced to one slice), and the options that place the legend
// and the data labels. Pure functions of the panel, its frames and the theme.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "grafana_compat/reducers/reducers.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

class PiechartBody {
public:
    // One slice of the doughnut; the label is its legend entry, the text its
    // data label.
    struct Slice {
        QString label;
        double value = 0;
        QString text;
        QColor color;

        friend bool operator==(const Slice &a, const Slice &b)
        {
            return a.label == b.label && a.value == b.value && a.text == b.text && a.color == b.color;
        }
    };

    enum class LegendPosition { right, bottom };

    // The grey of a colour text that cannot be read.
    static constexpr QRgb unreadableGrey = 0xFF8E8E93;
    static constexpr int defaultLimit = 25;

    // Category slices from the first frame holding both a text and a number
    // field, else wide slices over every frame.
    [[nodiscard]] static QList<Slice> buildSlices(const Panel &panel, const QList<DataFrame> &frames,
                                                  const KorvoGrafanaTheme &theme);
    [[nodiscard]] static QList<Slice> categorySlices(const std::optional<FieldConfigDefaults> &defaults,
                                                     const Field &labelField, const Field &valueField,
                                                     const QList<FieldOverride> &overrides,
                                                     const QStringList &palette, int limit,
                                                     const KorvoGrafanaTheme &theme);
    [[nodiscard]] static QList<Slice> wideSlices(ReducerID reducer, const std::optional<FieldConfigDefaults> &defaults,
                                                 const QList<DataFrame> &frames, const QList<FieldOverride> &overrides,
                                                 const QStringList &palette, const KorvoGrafanaTheme &theme);
    // The field with the panel defaults as its configuration (kept when there
    // are none), then the panel's overrides applied.
    [[nodiscard]] static Field resolveField(const Field &field, const std::optional<FieldConfigDefaults> &defaults,
                                            const QList<FieldOverride> &overrides);

    // Options, read leniently from the panel's options.
    [[nodiscard]] static ReducerID calc(const Panel &panel);
    [[nodiscard]] static int limit(const Panel &panel);
    [[nodiscard]] static bool showLabels(const Panel &panel);
    [[nodiscard]] static bool showLegend(const Panel &panel);
    [[nodiscard]] static LegendPosition legendPosition(const Panel &panel);

    // A colour text of the panel renderers: "#RGB", "#RRGGBB", "#RRGGBBAA"
    // (alpha last, as everywhere in the app), "rgb(...)" or "rgba(...)";
    // anything else is the unreadable grey.
    [[nodiscard]] static QColor parseColor(const QString &text);

    // What the body shows without slices: the panel defaults' noValue, else "No data".
    [[nodiscard]] static QString noDataText(const Panel &panel);
};

} // namespace korvo

#pragma once
// What a bar-gauge panel shows without an instrument scope: its options
// (reducers, bar limit, orientation, gap) and one bar value per number field
// and reducer. Pure.

#include "core/device/displayvalue.h"
#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "grafana_compat/reducers/reducers.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo::bargauge {

// One bar: the reduced value as displayed, the field's effective
// configuration and its title (absent for a lone untitled bar).
struct BarValue {
    DisplayValue value;
    FieldConfigDefaults config;
    std::optional<QString> title;

    [[nodiscard]] BarValue withoutTitle() const { return {value, config, std::nullopt}; }
    friend bool operator==(const BarValue &, const BarValue &) = default;
};

enum class BarOrientation { horizontal, vertical };

inline constexpr int defaultLimit = 25;

// The reducer of a calc id the bar gauge knows: "lastNotNull", "last",
// "mean", "max", "min", "sum"; none for any other id ("avg" and "total" too).
[[nodiscard]] std::optional<ReducerID> reducerFromId(const QString &id);
// The known calc ids of "reduceOptions" -> "calcs" in order; ["lastNotNull"]
// when none is known or the list is absent.
[[nodiscard]] QStringList calcIds(const Panel &panel);
// "reduceOptions" -> "limit": a number >= 1 truncated to a whole number, else 25.
[[nodiscard]] int limitOf(const Panel &panel);
// Vertical only for "orientation" "vertical".
[[nodiscard]] BarOrientation orientationOf(const Panel &panel);
// 2 for "displayMode" "lcd", else 10.
[[nodiscard]] double gapOf(const Panel &panel);

// Field config over panel defaults: each setting the field's when present,
// else the panel's; custom maps merged with the field's entries winning.
[[nodiscard]] FieldConfigDefaults mergeDefaults(const std::optional<FieldConfigDefaults> &field,
                                                const FieldConfigDefaults &panelDefaults);

// The bars of the body, field-major, at most limitOf(panel); none without a
// field configuration. A lone bar loses its title unless the panel defaults
// carry a non-empty display name. Throws ModelReadError for an override the
// model reader refuses.
[[nodiscard]] QList<BarValue> barValues(const Panel &panel, const QList<DataFrame> &frames,
                                        const KorvoGrafanaTheme &theme);

} // namespace korvo::bargauge

#pragma once
// Prepares the field a single-value panel shows, as the dashboard service's
// client does: choose the value field, lay the panel's defaults under the
// field's own settings, apply the panel's "byName" overrides, pick the
// reducer. Pure functions; inputs are never changed.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "design_system/palette/rgba.h"
#include "grafana_compat/reducers/reducers.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The first number field over all frames in order; failing that, the first
// field that is not a time field; else none.
[[nodiscard]] std::optional<Field> valueField(const QList<DataFrame> &frames);

// The field with `defaults` under its own configuration: each setting from the
// field when present there (an empty mappings list counts), else from the
// defaults; custom merged key by key, the field's entries winning.
[[nodiscard]] Field withDefaults(const Field &field, const std::optional<FieldConfigDefaults> &defaults);

// Applies every "byName" override naming a field, in list order. With no
// overrides the given list itself comes back (sharing its data). Throws
// ModelReadError when an override value fails its model reader (an unknown
// mapping type, a colour object without "mode"...).
[[nodiscard]] QList<Field> applyFieldOverrides(const QList<Field> &fields, const QList<FieldOverride> &overrides);

// The panel as its renderers read it: without any overrides when one of its
// override values fails its model reader (applyFieldOverrides would throw on
// it), else the panel itself.
[[nodiscard]] Panel withReadableOverrides(const Panel &panel);

// Whether every override value passes its model reader.
[[nodiscard]] bool overridesReadable(const QList<FieldOverride> &overrides);

// The panel's reduceOptions.calcs as reducers, unknown ids dropped; never
// empty: [lastNotNull] when nothing usable is there.
[[nodiscard]] QList<ReducerID> panelReducers(const Panel &panel);

// "lastNotNull", "last", "mean"/"avg", "max", "min", "sum"/"total"; exact.
[[nodiscard]] std::optional<ReducerID> reducerFromId(const QString &id);

// A colour text: "#RRGGBB", "#RRGGBBAA" (alpha last), or "rgb(r, g, b)" /
// "rgba(r, g, b, a)" with channels clamped to 0..255 and alpha 0..1; blanks
// around are ignored. Anything else gives none.
[[nodiscard]] std::optional<ds::Rgba> parseDisplayColor(const QString &text);

// The number cells that are not NaN, in order (infinities stay); none when
// fewer than two.
[[nodiscard]] std::optional<QList<double>> numericSeries(const Field &field);

namespace detail {

// The configuration with the setting named by one override property replaced.
[[nodiscard]] FieldConfigDefaults applyProperty(FieldConfigDefaults config, const QString &id, const QJsonValue &value);
// An override's "mappings" value: the object elements of a list, each read as
// a ValueMapping; none for anything but a list.
[[nodiscard]] std::optional<QList<ValueMapping>> parseMappings(const QJsonValue &value);

// An object value read with `reader`; none for anything else.
template <typename T, typename Reader>
[[nodiscard]] std::optional<T> parseJson(const QJsonValue &value, Reader reader)
{
    if (!value.isObject())
        return std::nullopt;
    return reader(value.toObject());
}

} // namespace detail

} // namespace korvo

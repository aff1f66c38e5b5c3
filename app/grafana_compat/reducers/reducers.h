#pragma once
// Reduces a field to one value per reducer, the way the dashboard service
// reduces a series for its single-value panels. Works on the columnar cells
// directly: no cell is turned into a JSON value on the way.

#include "data/sitedata/frames/field.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace korvo {

enum class ReducerID { lastNotNull, last, mean, max, min, sum };

// The reducer id, also the key of its result: "lastNotNull", "last", "mean"...
[[nodiscard]] QString reducerName(ReducerID id);
// "ReducerID.lastNotNull" and so on.
[[nodiscard]] QString toString(ReducerID id);

// All six results of one pass; NaN stands for no value.
struct StandardCalcs {
    double lastNotNull;
    double last;
    double mean;
    double max;
    double min;
    double sum;

    [[nodiscard]] double get(ReducerID id) const;
};

// One pass over the cells computing every reducer. Only number and time
// fields count towards mean, max, min and sum; other fields give sum 0 and
// NaN for the three.
[[nodiscard]] StandardCalcs doStandardCalcs(const Field &field);

// One entry per requested reducer. When only last and lastNotNull are asked,
// just the end of the values is read.
[[nodiscard]] QMap<QString, double> reduceField(const QList<ReducerID> &reducers, const Field &field);

// last and lastNotNull give the cell itself, of any type (last of a null cell
// gives nothing); the others give their number, nothing for NaN.
[[nodiscard]] std::optional<QJsonValue> reduceFieldValue(ReducerID reducer, const Field &field);

} // namespace korvo

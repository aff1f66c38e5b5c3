/*
 * Computes a field's reductions from its columnar cells, with NaN as the internal mark for no
 * value. ReducersCellNumbers hides how time columns store their numbers, reducersFillEnds finds
 * the two end values from the back, and ReducersAccumulator gathers the rest in one forward pass.
 * reduceField picks the cheap or the full route by the reducers asked for. reduceFieldValue sends
 * max, min, mean and sum through it but reads the end cells itself, because those may hold
 * something other than a number.
 */
#include "grafana_compat/reducers/reducers.h"

#include <cmath>
#include <limits>

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

constexpr double reducersNan = std::numeric_limits<double>::quiet_NaN();
// This and the constant below are start values that any ordinary number replaces; doStandardCalcs
// takes one still in place as a sign that no number was seen.
constexpr double reducersLowest = std::numeric_limits<double>::lowest();
constexpr double reducersHighest = std::numeric_limits<double>::max();

// Reads the number of a row straight from the columnar arrays: NaN for a cell
// that is not a number. Mirrors FieldValues::number without its bounds checks.
class ReducersCellNumbers {
public:
    // The spans only borrow the arrays, so the FieldValues must outlive this object.
    explicit ReducersCellNumbers(const FieldValues &values)
        : m_kinds(values.kinds())
        , m_numbers(values.numbers())
        , m_times(values.times())
        , m_timeColumn(values.isTimeColumn())
    {
    }

    // Outside a time column numbers() has one entry per row, NaN for every
    // cell that is not a number, and is all a pass needs.
    [[nodiscard]] bool plain() const { return !m_timeColumn; }
    [[nodiscard]] std::span<const double> numbers() const { return m_numbers; }
    [[nodiscard]] std::size_t size() const { return m_kinds.size(); }

    // The row must be below size(); there is no check here.
    [[nodiscard]] double at(std::size_t row) const
    {
        if (!m_timeColumn)
            return m_numbers[row];
        if (m_kinds[row] != CellKind::number)
            return reducersNan;
        // In a time column the numbers array may be empty or hold NaN for a number cell; the value
        // then comes from the integer times, so a stored 1500 reads as 1500.0.
        if (!m_numbers.empty() && !std::isnan(m_numbers[row]))
            return m_numbers[row];
        return static_cast<double>(m_times[row]);
    }

private:
    std::span<const CellKind> m_kinds;
    std::span<const double> m_numbers;
    std::span<const std::int64_t> m_times;
    bool m_timeColumn;
};

struct ReducersAccumulator {
    double max = reducersLowest;
    double min = reducersHighest;
    double sum = 0.0;
    std::size_t count = 0;

    void add(double x)
    {
        // Skipping NaN keeps it out of the sum, which it would turn into NaN for good, and out of
        // the count that divides the mean.
        if (std::isnan(x))
            return;
        max = x > max ? x : max;
        min = x < min ? x : min;
        sum += x;
        ++count;
    }
};

// last: the last cell's number (NaN when it is no number); lastNotNull: the
// last cell that is a number and not NaN. Reads from the end only.
void reducersFillEnds(const ReducersCellNumbers &cells, StandardCalcs &calcs)
{
    calcs.last = reducersNan;
    calcs.lastNotNull = reducersNan;
    const std::size_t n = cells.size();
    if (n == 0)
        return;
    calcs.last = cells.at(n - 1);
    // The decrement sits in the condition because row is unsigned: the body sees n - 1 down to 0,
    // and the loop ends without testing for a negative index.
    for (std::size_t row = n; row-- > 0;) {
        const double x = cells.at(row);
        if (!std::isnan(x)) {
            calcs.lastNotNull = x;
            return;
        }
    }
}

bool reducersEndsOnly(const QList<ReducerID> &reducers)
{
    for (const ReducerID id : reducers) {
        if (id != ReducerID::last && id != ReducerID::lastNotNull)
            return false;
    }
    return true;
}

} // namespace

QString reducerName(ReducerID id)
{
    switch (id) {
    case ReducerID::lastNotNull:
        return u"lastNotNull"_s;
    case ReducerID::last:
        return u"last"_s;
    case ReducerID::mean:
        return u"mean"_s;
    case ReducerID::max:
        return u"max"_s;
    case ReducerID::min:
        return u"min"_s;
    case ReducerID::sum:
        break;
    }
    return u"sum"_s;
}

QString toString(ReducerID id)
{
    return u"ReducerID."_s + reducerName(id);
}

double StandardCalcs::get(ReducerID id) const
{
    switch (id) {
    case ReducerID::lastNotNull:
        return lastNotNull;
    case ReducerID::last:
        return last;
    case ReducerID::mean:
        return mean;
    case ReducerID::max:
        return max;
    case ReducerID::min:
        return min;
    case ReducerID::sum:
        break;
    }
    return sum;
}

StandardCalcs doStandardCalcs(const Field &field)
{
    const ReducersCellNumbers cells(field.values());
    StandardCalcs calcs{};
    reducersFillEnds(cells, calcs);

    const bool numeric = field.type() == FieldType::number || field.type() == FieldType::time;
    ReducersAccumulator acc;
    if (numeric) {
        if (cells.plain()) {
            for (const double x : cells.numbers())
                acc.add(x);
        } else {
            for (std::size_t row = 0; row < cells.size(); ++row)
                acc.add(cells.at(row));
        }
    }
    calcs.sum = acc.sum;
    // For cells 2, 4, NaN the sum is 6 and the count 2, so the mean is 3, max 4 and min 2, while
    // last is NaN and lastNotNull 4. Without any number the count is 0, and the division is
    // avoided.
    calcs.mean = acc.count > 0 ? acc.sum / static_cast<double>(acc.count) : reducersNan;
    calcs.max = acc.max == reducersLowest ? reducersNan : acc.max;
    calcs.min = acc.min == reducersHighest ? reducersNan : acc.min;
    return calcs;
}

QMap<QString, double> reduceField(const QList<ReducerID> &reducers, const Field &field)
{
    QMap<QString, double> out;
    if (reducers.isEmpty())
        return out;

    // On the short route only the two end members are filled and the others stay 0, which is
    // harmless because the loop below then asks for no others.
    StandardCalcs calcs{};
    if (reducersEndsOnly(reducers))
        reducersFillEnds(ReducersCellNumbers(field.values()), calcs);
    else
        calcs = doStandardCalcs(field);
    // The map is ordered by reducer name, not by request, and a reducer listed twice gives one
    // entry.
    for (const ReducerID id : reducers)
        out.insert(reducerName(id), calcs.get(id));
    return out;
}

std::optional<QJsonValue> reduceFieldValue(ReducerID reducer, const Field &field)
{
    const FieldValues &values = field.values();
    const qsizetype n = values.size();
    switch (reducer) {
    case ReducerID::lastNotNull: {
        const ReducersCellNumbers cells(values);
        for (qsizetype row = n - 1; row >= 0; --row) {
            const CellKind kind = values.kind(row);
            // Only nulls and NaN numbers are skipped, so a text cell at the end is returned as it
            // is, where reduceField would pass over it to the last number.
            if (kind == CellKind::null || (kind == CellKind::number && std::isnan(cells.at(static_cast<std::size_t>(row)))))
                continue;
            return values.at(row);
        }
        return std::nullopt;
    }
    case ReducerID::last:
        if (n == 0 || values.isNull(n - 1))
            return std::nullopt;
        return values.at(n - 1);
    case ReducerID::mean:
    case ReducerID::max:
    case ReducerID::min:
    case ReducerID::sum:
        break;
    }
    const double x = reduceField({reducer}, field).value(reducerName(reducer), reducersNan);
    if (std::isnan(x))
        return std::nullopt;
    return QJsonValue(x);
}

} // namespace korvo

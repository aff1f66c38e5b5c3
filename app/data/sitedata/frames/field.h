#pragma once
// One column of a data frame. Cells are stored columnar: one contiguous array
// per kind of content, indexed by row, with a per-row kind as validity mask.

#include "data/sitedata/model/fieldconfig.h"

#include <QJsonValue>
#include <QSharedData>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace korvo {

enum class FieldType { time, number, string, boolean, other };

// The wire name of a field type: "time", "number", "string", "boolean", "other".
[[nodiscard]] QString fieldTypeName(FieldType type);
// The field type of a wire name; unknown names read as other.
[[nodiscard]] FieldType fieldTypeFromName(std::string_view name);

// What one cell held as decoded from JSON. other: a list or an object, kept
// as its JSON text.
enum class CellKind : std::uint8_t { null, number, string, boolean, other };

// The cells of one column in row order. numbers() has one entry per row, NaN
// where the cell is not a number. In a time column whole-millisecond cells
// live in times() instead, and numbers() is empty unless a fractional or
// out-of-range number arrived. strings() and booleans() are empty until a cell
// of their kind arrives, then they have one entry per row; strings() also
// holds the JSON text of each other cell.
//
// The arrays are shared between copies: copying a column (or a field or frame
// holding it) copies no cells, and an append copies them first only while
// another copy shares them. A copy may be read on another thread while the
// original is appended to.
class FieldValues {
public:
    explicit FieldValues(bool timeColumn = false) : m_timeColumn(timeColumn) {}

    void reserve(std::size_t rows);
    void appendNull();
    // Inline: the frame readers call it once per cell.
    void appendNumber(double value);
    void appendString(QString value);
    void appendBoolean(bool value);
    // A list or an object, as compact JSON text.
    void appendOther(QString json);

    [[nodiscard]] qsizetype size() const { return static_cast<qsizetype>(cells().kinds.size()); }
    [[nodiscard]] bool isEmpty() const { return cells().kinds.empty(); }
    [[nodiscard]] bool isTimeColumn() const { return m_timeColumn; }
    [[nodiscard]] CellKind kind(qsizetype row) const { return cells().kinds[static_cast<std::size_t>(row)]; }
    [[nodiscard]] bool isNull(qsizetype row) const { return kind(row) == CellKind::null; }

    // The number of a number cell; NaN for any other cell.
    [[nodiscard]] double number(qsizetype row) const;
    // A number cell as whole milliseconds, when it is one.
    [[nodiscard]] std::optional<std::int64_t> time(qsizetype row) const;
    [[nodiscard]] QString string(qsizetype row) const;
    [[nodiscard]] bool boolean(qsizetype row) const;
    // The JSON text of an other cell; empty for any other cell.
    [[nodiscard]] QString otherJson(qsizetype row) const;
    // The cell as a JSON value (null, number, string or boolean); an other
    // cell gives its JSON text as a string.
    [[nodiscard]] QJsonValue at(qsizetype row) const;

    [[nodiscard]] std::span<const CellKind> kinds() const { return cells().kinds; }
    [[nodiscard]] std::span<const double> numbers() const { return cells().numbers; }
    [[nodiscard]] std::span<const std::int64_t> times() const { return cells().times; }
    [[nodiscard]] std::span<const QString> strings() const { return cells().strings; }
    [[nodiscard]] std::span<const std::uint8_t> booleans() const { return cells().booleans; }

    // Whether both read the same arrays (one is an unchanged copy of the
    // other). Two empty columns share nothing.
    [[nodiscard]] bool sharesCellsWith(const FieldValues &other) const { return m_d && m_d == other.m_d; }

    friend bool operator==(const FieldValues &a, const FieldValues &b);

private:
    struct Cells : QSharedData {
        bool hasFractions = false;
        bool hasStrings = false;
        bool hasBooleans = false;
        std::vector<CellKind> kinds;
        std::vector<double> numbers;
        std::vector<std::int64_t> times;
        std::vector<QString> strings;
        std::vector<std::uint8_t> booleans;
    };

    [[nodiscard]] const Cells &cells() const { return m_d ? *m_d : emptyCells(); }
    [[nodiscard]] static const Cells &emptyCells();
    // The arrays to append to, copied first while another column shares them.
    [[nodiscard]] Cells &ownCells()
    {
        // Acquire: a copy released on another thread has finished reading
        // before the arrays are written in place again.
        if (m_d && m_d->ref.loadAcquire() == 1) [[likely]]
            return *m_d;
        return ownCellsShared();
    }
    [[nodiscard]] Cells &ownCellsShared();
    void appendSlots(Cells &cells) const;
    void appendNumberSlow(Cells &cells, double value);
    void appendText(QString value, CellKind kind);

    bool m_timeColumn = false;
    // Null until the first append or reserve.
    QExplicitlySharedDataPointer<Cells> m_d;
};

inline void FieldValues::appendNumber(double value)
{
    Cells &c = ownCells();
    if (!c.hasStrings && !c.hasBooleans) [[likely]] {
        // A column of numbers (and nulls) only: one slot in the numeric array.
        if (!m_timeColumn) {
            c.numbers.push_back(value);
            c.kinds.push_back(CellKind::number);
            return;
        }
        // 2^63: doubles at or beyond it do not fit an int64.
        constexpr double int64Bound = 9223372036854775808.0;
        if (!c.hasFractions && value > -int64Bound && value < int64Bound) {
            const auto whole = static_cast<std::int64_t>(value);
            if (static_cast<double>(whole) == value) {
                c.times.push_back(whole);
                c.kinds.push_back(CellKind::number);
                return;
            }
        }
    }
    appendNumberSlow(c, value);
}

[[nodiscard]] size_t qHash(const FieldValues &values, size_t seed = 0);

class Field {
public:
    Field() = default;
    Field(QString name, FieldType type, FieldValues values, std::optional<FieldConfigDefaults> config = std::nullopt);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] FieldType type() const { return m_type; }
    [[nodiscard]] const FieldValues &values() const { return m_values; }
    // Per-column display settings: absent in frames read from the service.
    [[nodiscard]] const std::optional<FieldConfigDefaults> &config() const { return m_config; }

    [[nodiscard]] Field copyWith(std::optional<QString> name = std::nullopt, std::optional<FieldType> type = std::nullopt,
                                 std::optional<FieldValues> values = std::nullopt,
                                 std::optional<FieldConfigDefaults> config = std::nullopt) const;
    [[nodiscard]] QString toString() const;

    friend bool operator==(const Field &a, const Field &b) = default;

private:
    QString m_name;
    FieldType m_type = FieldType::other;
    FieldValues m_values;
    std::optional<FieldConfigDefaults> m_config;
};

[[nodiscard]] size_t qHash(const Field &field, size_t seed = 0);

} // namespace korvo

#pragma once
// One result table of a data query: named, typed columns plus the reference
// id of the query that produced it.

#include "data/sitedata/frames/field.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

class DataFrame {
public:
    DataFrame() = default;
    DataFrame(QList<Field> fields, std::optional<QString> name, std::optional<QString> refId);

    [[nodiscard]] const QList<Field> &fields() const { return m_fields; }
    [[nodiscard]] const std::optional<QString> &name() const { return m_name; }
    [[nodiscard]] const std::optional<QString> &refId() const { return m_refId; }
    [[nodiscard]] QString toString() const;

    friend bool operator==(const DataFrame &a, const DataFrame &b) = default;

private:
    QList<Field> m_fields;
    std::optional<QString> m_name;
    std::optional<QString> m_refId;
};

[[nodiscard]] size_t qHash(const DataFrame &frame, size_t seed = 0);

} // namespace korvo

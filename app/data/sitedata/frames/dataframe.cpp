/*
 * Builds, prints and hashes a data frame by delegating to its fields, then adding the optional
 * name and refId.
 */
#include "data/sitedata/frames/dataframe.h"

#include <QStringList>

namespace korvo {

DataFrame::DataFrame(QList<Field> fields, std::optional<QString> name, std::optional<QString> refId)
    : m_fields(std::move(fields))
    , m_name(std::move(name))
    , m_refId(std::move(refId))
{
}

QString DataFrame::toString() const
{
    QStringList fields;
    for (const Field &field : m_fields)
        fields.append(field.toString());
    return QStringLiteral("DataFrame(name: %1, refId: %2, [%3])")
        .arg(m_name.value_or(QStringLiteral("null")), m_refId.value_or(QStringLiteral("null")), fields.join(u", "));
}

size_t qHash(const DataFrame &frame, size_t seed)
{
    QtPrivate::QHashCombine combine;
    for (const Field &field : frame.fields())
        seed = combine(seed, field);
    seed = combine(seed, frame.name().value_or(QString()));
    // Null and an empty name both feed an empty string into the hash, so the presence flag is what
    // tells them apart; refId gets the same treatment. Equal frames still hash alike.
    seed = combine(seed, frame.name().has_value());
    seed = combine(seed, frame.refId().value_or(QString()));
    return combine(seed, frame.refId().has_value());
}

} // namespace korvo

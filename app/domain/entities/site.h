#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace korvo {

// One site the user may look at. Two records name the same site when their
// slugs are equal.
struct Site {
    QString name;
    QString slug;
    bool operator==(const Site &other) const = default;
};

// The backend's site list from an object's "clients" array: elements that are
// objects with a text slug, in order; an empty name falls back to the slug.
// A missing or non-array "clients" gives an empty list.
[[nodiscard]] QList<Site> parseClients(const QJsonObject &object);

} // namespace korvo

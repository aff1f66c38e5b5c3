#pragma once

#include <QString>

namespace korvo {

// One site the user may look at. Two records name the same site when their
// slugs are equal.
struct Site {
    QString name;
    QString slug;
    bool operator==(const Site &other) const = default;
};

} // namespace korvo

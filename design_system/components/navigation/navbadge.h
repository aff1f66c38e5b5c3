#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// The unacknowledged-alert count on a destination, passed unchanged from the
// alerts side. A count below 1 shows nothing.
struct NavBadge
{
    Q_GADGET
    QML_VALUE_TYPE(navBadge)
    Q_PROPERTY(bool anyCritical MEMBER anyCritical)
    Q_PROPERTY(int count MEMBER count)
public:
    bool anyCritical = false;
    int count = 0;

    friend bool operator==(const NavBadge &, const NavBadge &) = default;
};

// Whether a badge draws anything at all.
[[nodiscard]] bool navBadgeShown(const std::optional<NavBadge> &badge);
// The visible text: the count below 100, else "99+".
[[nodiscard]] QString navBadgeText(int count);
// The spoken label, always with the real count: "150 unacknowledged alerts, critical".
[[nodiscard]] QString navBadgeSpokenLabel(const NavBadge &badge);

} // namespace korvo::ds

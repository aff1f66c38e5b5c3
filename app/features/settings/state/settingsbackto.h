#pragma once

#include <QString>

namespace korvo {

// Navigation extra of a settings section opened from elsewhere: the title of
// the page to go back to, which labels the section page's back link.
struct SettingsBackTo {
    QString title;
    bool operator==(const SettingsBackTo &other) const = default;
};

} // namespace korvo

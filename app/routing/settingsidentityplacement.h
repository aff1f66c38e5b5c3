#pragma once
// Where an identity block of the settings is drawn: on the hub, in the index
// of the two panes, or on its own section page (where there is no host).

#include <QString>

namespace korvo {

enum class SettingsIdentityPlacement { onHub, inIndex, onPage };

// The name a block's `hostPlacement` carries: "onHub", "inIndex", "onPage".
[[nodiscard]] inline QString settingsIdentityPlacementName(SettingsIdentityPlacement placement)
{
    switch (placement) {
    case SettingsIdentityPlacement::onHub: return QStringLiteral("onHub");
    case SettingsIdentityPlacement::inIndex: return QStringLiteral("inIndex");
    case SettingsIdentityPlacement::onPage: return QStringLiteral("onPage");
    }
    return QStringLiteral("onPage");
}

// The placement a name stands for; anything else is a page (no host).
[[nodiscard]] inline SettingsIdentityPlacement settingsIdentityPlacementFromName(const QString &name)
{
    if (name == QLatin1String("onHub"))
        return SettingsIdentityPlacement::onHub;
    if (name == QLatin1String("inIndex"))
        return SettingsIdentityPlacement::inIndex;
    return SettingsIdentityPlacement::onPage;
}

} // namespace korvo

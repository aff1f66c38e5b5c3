#pragma once
// One section of the settings and its sub-pages, as the registry holds them.
// Whether a section is offered is decided at run time by its visibility
// provider, never by leaving it out of the registry.

#include "core/kernel/providers.h"

#include <QList>
#include <QString>

namespace korvo {

// Always true: the default visibility of a section.
extern const Provider<bool> alwaysVisible;

// A sub-page; its id is the path segment below its section.
struct SettingsChild {
    QString id;
    const Provider<bool> *visible = nullptr; // null: visible with its section
};

// Its id is the path segment below "/settings" (lower case with hyphens).
struct SettingsSection {
    QString id;
    QString title;
    const Provider<bool> *visible = &alwaysVisible;
    QList<SettingsChild> children = {};
};

} // namespace korvo

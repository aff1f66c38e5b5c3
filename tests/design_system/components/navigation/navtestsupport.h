#pragma once

#include "design_system/fonts/korvofonts.h"

#include <QQuickItem>
#include <QString>

namespace korvo::ds::test {

// Texts measure with the real faces only once the bundled fonts are in.
inline void useDesignFonts()
{
    static const bool loaded = registerDesignSystemFonts();
    (void)loaded;
}

// The first item below `root` in the item tree with that object name
// (repeated delegates are not QObject children of the repeater's parent).
inline QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    if (!root) {
        return nullptr;
    }
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name) {
            return child;
        }
        if (QQuickItem *found = itemNamed(child, name)) {
            return found;
        }
    }
    return root->findChild<QQuickItem *>(name);
}

} // namespace korvo::ds::test

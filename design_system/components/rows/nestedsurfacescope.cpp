#include "design_system/components/rows/nestedsurfacescope.h"

namespace korvo::ds {

NestedSurfaceScopeAttached::NestedSurfaceScopeAttached(QObject *parent)
    : QObject(parent)
{
}

bool NestedSurfaceScopeAttached::nested() const
{
    return NestedSurfaceScope::isNested(parent());
}

NestedSurfaceScope::NestedSurfaceScope(QQuickItem *parent)
    : QQuickItem(parent)
{
}

bool NestedSurfaceScope::isNested(const QObject *context)
{
    for (const QObject *o = context; o;) {
        if (qobject_cast<const NestedSurfaceScope *>(o))
            return true;
        // Items follow their visual parent (Loader and Repeater content has
        // no object parent inside the scope); other objects their owner.
        if (const auto *item = qobject_cast<const QQuickItem *>(o); item && item->parentItem())
            o = item->parentItem();
        else
            o = o->parent();
    }
    return false;
}

NestedSurfaceScopeAttached *NestedSurfaceScope::qmlAttachedProperties(QObject *object)
{
    return new NestedSurfaceScopeAttached(object);
}

QColor surfaceFor(const FernloColors &colors, bool nested)
{
    return nested ? colors.surfaceNested : colors.surface;
}

QColor nestedSurfaceFor(const FernloColors &colors, bool nested)
{
    return nested ? colors.surfaceRaised : colors.surfaceNested;
}

} // namespace korvo::ds

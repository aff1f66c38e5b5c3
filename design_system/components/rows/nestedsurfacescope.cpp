/*
 * Decides whether an item sits under a scope marker and picks surface colours from that answer.
 * The attached object starts the ancestor search at its own parent, and the two colour functions
 * turn the resulting flag into surfaces one step apart.
 */
#include "design_system/components/rows/nestedsurfacescope.h"

#include "design_system/components/rows/enclosingitem.h"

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
    return isEnclosedBy<NestedSurfaceScope>(context);
}

NestedSurfaceScopeAttached *NestedSurfaceScope::qmlAttachedProperties(QObject *object)
{
    // The object being attached to becomes the QObject parent, so it owns the result and gives
    // nested() its starting point.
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

#include "moc_nestedsurfacescope.cpp"

#pragma once

#include "design_system/tokens/fernlocolors.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

class NestedSurfaceScope;

// What NestedSurfaceScope.nested reads for an item: whether a scope encloses
// it. Asked once, when first read; it does not follow later reparenting, so
// an item is not rebuilt when the marker comes or goes.
class NestedSurfaceScopeAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool nested READ nested CONSTANT)
public:
    explicit NestedSurfaceScopeAttached(QObject *parent);
    [[nodiscard]] bool nested() const;
};

// A marker around surfaces that sit inside cards; components under it step
// their surface colours up one level. It carries no data and lays out
// nothing: its children size themselves.
class NestedSurfaceScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(korvo::ds::NestedSurfaceScopeAttached)
public:
    explicit NestedSurfaceScope(QQuickItem *parent = nullptr);

    // True when a scope encloses `context` (the item itself or a visual or
    // object ancestor); false for null.
    [[nodiscard]] static bool isNested(const QObject *context);
    static NestedSurfaceScopeAttached *qmlAttachedProperties(QObject *object);
};

// The surface colour of a place: surfaceNested when nested, else surface.
[[nodiscard]] QColor surfaceFor(const FernloColors &colors, bool nested);
// One level up from surfaceNested: surfaceRaised when nested, else surfaceNested.
[[nodiscard]] QColor nestedSurfaceFor(const FernloColors &colors, bool nested);

} // namespace korvo::ds

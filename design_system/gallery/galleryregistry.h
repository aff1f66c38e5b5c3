#pragma once

#include "design_system/tokens/appearancemode.h"

#include <QMap>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace korvo::ds {

// Paints a gallery element straight into the picture (for painters whose
// geometry lives in plain functions). The picture is already filled with the
// appearance's background colour.
using GalleryPaint = std::function<void(QPainter &painter, QSizeF size, AppearanceMode appearance)>;

// One element the gallery can render by name: either a QML document (its root
// an Item, sized to the picture, on the appearance's background; the Fernlo
// singleton is already switched to the appearance) or a paint function.
struct GalleryElement
{
    QString name;
    QString qmlSource;
    QVariantMap initialProperties;
    GalleryPaint paint;
};

// The table of elements, filled by the areas' register functions
// (galleryareas.h) when korvo-gallery starts.
[[nodiscard]] inline QMap<QString, GalleryElement> &galleryElements()
{
    static QMap<QString, GalleryElement> elements;
    return elements;
}

// qmlSource: a whole QML document, e.g.
//   "import QtQuick\nimport Korvo.DesignSystem\nKorvoButton { text: \"Save\" }"
inline void registerGalleryElement(const QString &name, const QString &qmlSource,
                                   const QVariantMap &initialProperties = {})
{
    galleryElements().insert(name, GalleryElement{name, qmlSource, initialProperties, {}});
}

inline void registerGalleryElement(const QString &name, GalleryPaint paint)
{
    galleryElements().insert(name, GalleryElement{name, {}, {}, std::move(paint)});
}

// An area registers its elements from one function in its own file,
//   void registerPainterGallery() { registerGalleryElement(u"TracePainter"_s, paintTrace); }
// declared and called in galleryareas.h, with the file in that area's
// sources.cmake:
//   list(APPEND DS_GALLERY_SOURCES painters/painters_gallery.cpp)
// The files are compiled into korvo-gallery itself, not into the library.

} // namespace korvo::ds

#pragma once

#include "galleryregistry.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace korvo::ds {

// Renders one registered element into a picture at a size, in an appearance,
// on that appearance's background. The QML path needs a QGuiApplication and
// works under the offscreen platform. On failure the image is null and
// `error` says why.
[[nodiscard]] QImage renderGalleryElement(const GalleryElement &element, AppearanceMode appearance, QSize size,
                                          QString *error = nullptr);

} // namespace korvo::ds

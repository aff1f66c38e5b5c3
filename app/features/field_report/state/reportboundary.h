#pragma once

#include "core/kernel/providers.h"

#include <QString>

namespace korvo {

// The key of the repaint boundary round the whole window content; a field
// report's screenshot is that boundary's picture.
inline const Provider<QString> reportBoundaryKeyProvider(
    QStringLiteral("reportBoundaryKeyProvider"), [](Ref &) { return QStringLiteral("korvoReportBoundary"); },
    KeepAlive);

} // namespace korvo

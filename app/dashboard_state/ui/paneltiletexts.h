#pragma once
// The panel tile's own texts.

#include <QString>

namespace korvo::paneltile {

using namespace Qt::StringLiterals;

// Under a panel's title once it has been loading for a long time.
inline const QString stillLoading = u"Still loading \u2014 this is a long range\u2026"_s;

// Beside a panel drawn without value mappings that could not be read.
inline const QString drawnWithoutMappings =
    u"This panel is drawn without its value mappings: they can't be read, so values show unmapped"_s;

} // namespace korvo::paneltile

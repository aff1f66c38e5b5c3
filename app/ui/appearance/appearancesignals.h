#pragma once

#include "design_system/tokens/appearancemode.h"

#include <QObject>

namespace korvo {

using ds::AppearanceMode;

enum class Brightness { light, dark };

// The platform's appearance: its light or dark setting and whether its
// high-contrast accessibility feature is on.
struct AppearanceSignals {
    Brightness brightness = Brightness::light;
    bool highContrast = false;
    friend bool operator==(const AppearanceSignals &, const AppearanceSignals &) = default;
};

// Where the platform's appearance comes from: the desktop portal in the app,
// a fake in tests. read() answers at once (from what the source last learnt);
// changed() says that it may answer differently now.
class AppearanceSignalsSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] virtual AppearanceSignals read() = 0;

Q_SIGNALS:
    void changed();
};

// The user's choice unless it is system; for system dark brightness gives
// dark, else high contrast gives highContrast, else light. Never system.
[[nodiscard]] AppearanceMode resolveAppearance(AppearanceMode choice, const AppearanceSignals &platform);

// The stored names of the modes: "system", "light", "dark", "highContrast".
[[nodiscard]] QString appearanceModeName(AppearanceMode mode);
// Any other text, or none, gives dark.
[[nodiscard]] AppearanceMode appearanceModeFromName(const std::optional<QString> &name);

} // namespace korvo

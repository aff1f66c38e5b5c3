#pragma once

#include "ui/appearance/appearancesignals.h"

#include <QDBusConnection>
#include <QDBusVariant>

#include <optional>

namespace korvo {

// The platform's appearance from the desktop portal's settings over D-Bus
// (org.freedesktop.portal.Settings, namespace "org.freedesktop.appearance"):
// "color-scheme" 1 is dark, 2 light, 0 no preference; "contrast" 1 asks for
// high contrast. Qt 6.4 has no colour-scheme query of its own. The first read
// waits at most a short time-out, so start-up never waits long for a portal
// that does not answer; after that, SettingChanged keeps the values current.
class PortalAppearanceSource final : public AppearanceSignalsSource {
    Q_OBJECT
public:
    explicit PortalAppearanceSource(QDBusConnection bus = QDBusConnection::sessionBus(), int timeoutMs = 250,
                                    QObject *parent = nullptr);

    [[nodiscard]] AppearanceSignals read() override { return m_signals; }

    // A portal value as a whole number: ReadOne answers one variant, the older
    // Read a variant inside a variant; nothing for any other type.
    [[nodiscard]] static std::optional<uint> portalUInt(const QVariant &value);
    // Light for no preference, no answer or an unknown value.
    [[nodiscard]] static Brightness brightnessFromColorScheme(std::optional<uint> colorScheme);
    [[nodiscard]] static bool highContrastFromContrast(std::optional<uint> contrast);

private Q_SLOTS:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void readAll();

    QDBusConnection m_bus;
    int m_timeoutMs;
    AppearanceSignals m_signals;
};

} // namespace korvo

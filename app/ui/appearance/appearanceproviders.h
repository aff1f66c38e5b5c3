#pragma once
// The appearance the whole application draws with: the user's choice, and for
// "system" the platform's brightness and high-contrast setting.

#include "ui/appearance/appearancesignals.h"
#include "core/kernel/providers.h"

#include <memory>

namespace korvo {

// Where the platform signals come from: the desktop portal unless overridden.
extern const Provider<std::shared_ptr<AppearanceSignalsSource>> appearanceSignalsSourceProvider;

// The platform appearance signals, read on first use and again on every
// change the source reports, until the provider is disposed.
class PlatformAppearanceSignals : public Notifier<AppearanceSignals> {
public:
    PlatformAppearanceSignals() = default;
    ~PlatformAppearanceSignals() override;
    [[nodiscard]] AppearanceSignals build() override;

private:
    QMetaObject::Connection m_observer;
};

extern const NotifierProvider<PlatformAppearanceSignals> platformAppearanceSignalsProvider;

// The user's appearance choice, kept in the preference "appearance_mode"
// (unset or unknown gives dark).
class AppearanceModeNotifier : public Notifier<AppearanceMode> {
public:
    [[nodiscard]] AppearanceMode build() override;
    // Publishes the choice at once, then stores it.
    void mode(AppearanceMode mode);
};

extern const NotifierProvider<AppearanceModeNotifier> appearanceModeProvider;

// The appearance in force, never system; the platform signals are watched
// only while the choice is system.
extern const Provider<AppearanceMode> resolvedAppearanceProvider;

} // namespace korvo

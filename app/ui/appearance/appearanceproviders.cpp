/*
 * Connects the stored choice and the platform's signals into the one appearance in force.
 * PlatformAppearanceSignals reads its source once per build and again on each change;
 * AppearanceModeNotifier loads and stores the user's choice. resolvedAppearanceProvider watches
 * these and so follows both.
 */
#include "ui/appearance/appearanceproviders.h"

#include "core/config/configproviders.h"
#include "core/deviceprefs/devicepreference.h"
#include "ui/appearance/portalappearancesource.h"

#include <array>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
const QString appearanceModeKey = u"appearance_mode"_s;
// In declaration order: the first equal name wins.
constexpr std::array<AppearanceMode, 4> appearanceModes = {AppearanceMode::system, AppearanceMode::light,
                                                           AppearanceMode::dark, AppearanceMode::highContrast};
} // namespace

const Provider<std::shared_ptr<AppearanceSignalsSource>> appearanceSignalsSourceProvider(
    u"appearanceSignalsSourceProvider"_s,
    [](Ref &) -> std::shared_ptr<AppearanceSignalsSource> { return std::make_shared<PortalAppearanceSource>(); },
    KeepAlive);

PlatformAppearanceSignals::~PlatformAppearanceSignals()
{
    QObject::disconnect(m_observer);
}

AppearanceSignals PlatformAppearanceSignals::build()
{
    const auto source = ref().watch(appearanceSignalsSourceProvider);
    // build() can run again on the same notifier, and the former source must not go on setting its
    // state.
    QObject::disconnect(m_observer);
    // Stale once the next build starts or the provider goes.
    const AliveGuard current = guardLatest();
    // The lambda holds the source weakly, because a shared pointer kept in the source's own
    // connection would never let it go. The source is also the context object, so the connection
    // ends with it.
    m_observer = QObject::connect(source.get(), &AppearanceSignalsSource::changed, source.get(),
                                  [this, current, weak = std::weak_ptr(source)] {
                                      const auto live = weak.lock();
                                      if (!current.stale() && live)
                                          setState(live->read());
                                  });
    // Captures a copy of the connection rather than `this`, so it does not depend on what
    // m_observer holds by then.
    ref().onDispose([connection = m_observer] { QObject::disconnect(connection); });
    return source->read();
}

const NotifierProvider<PlatformAppearanceSignals> platformAppearanceSignalsProvider(
    u"platformAppearanceSignalsProvider"_s, KeepAlive);

AppearanceMode AppearanceModeNotifier::build()
{
    // Built in the order of appearanceModes, so that the index found leads back to the mode:
    // "light" is at 1, and appearanceModes.at(1) is light.
    QStringList names;
    for (const AppearanceMode mode : appearanceModes)
        names.append(appearanceModeName(mode));
    const std::optional<qsizetype> at = readNamedPreference(ref(), appearanceModeKey, names);
    // The fallback is dark, not system, so the platform's setting has no say until the user
    // chooses system.
    return at ? appearanceModes.at(*at) : AppearanceMode::dark;
}

void AppearanceModeNotifier::mode(AppearanceMode mode)
{
    setState(mode);
    ref().read(preferencesProvider)->setString(appearanceModeKey, appearanceModeName(mode));
}

const NotifierProvider<AppearanceModeNotifier> appearanceModeProvider(u"appearanceModeProvider"_s);

const Provider<AppearanceMode> resolvedAppearanceProvider(u"resolvedAppearanceProvider"_s, [](Ref &ref) {
    const AppearanceMode choice = ref.watch(appearanceModeProvider);
    if (choice != AppearanceMode::system)
        return choice;
    return resolveAppearance(choice, ref.watch(platformAppearanceSignalsProvider));
});

} // namespace korvo

/*
 * Combines a reduce-motion switch with the platform's preference: animations are disabled when
 * either asks for it. Both inputs pass through update(), which stores the two before it emits, so
 * handlers see a consistent state. Each QML engine has its own settings, found by object name
 * among its direct children and made on first request.
 */
#include "design_system/motion/korvomotionsettings.h"

#include "design_system/motion/platformanimationpreference.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {
const QString settingsName = u"korvo-motion-settings"_s;
}

KorvoMotionSettings::KorvoMotionSettings(QObject *parent)
    : QObject(parent)
{
}

bool KorvoMotionSettings::reduceMotion() const { return m_reduceMotion; }

void KorvoMotionSettings::setReduceMotion(bool on) { update(on, m_platform); }

bool KorvoMotionSettings::platformDisablesAnimations() const { return m_platform; }

bool KorvoMotionSettings::disableAnimations() const { return m_reduceMotion || m_platform; }

void KorvoMotionSettings::setPlatformSource(PlatformAnimationPreference *platform)
{
    disconnect(m_sourceConnection);
    m_source = platform;
    if (platform) {
        m_sourceConnection = connect(platform, &PlatformAnimationPreference::disablesAnimationsChanged, this,
                                     [this] { update(m_reduceMotion, m_source && m_source->disablesAnimations()); });
    }
    // The connection reports later changes only, so the present value is read here; without a
    // source the platform counts as allowing animations.
    update(m_reduceMotion, platform && platform->disablesAnimations());
}

void KorvoMotionSettings::update(bool reduce, bool platform)
{
    // Kept to compare the combined result afterwards: with the platform flag already set, turning
    // reduce on emits reduceMotionChanged but not disableAnimationsChanged.
    const bool wasDisabled = disableAnimations();
    const bool reduceChanged = reduce != m_reduceMotion;
    const bool platformChanged = platform != m_platform;
    m_reduceMotion = reduce;
    m_platform = platform;
    if (reduceChanged) {
        Q_EMIT reduceMotionChanged();
    }
    if (platformChanged) {
        Q_EMIT platformDisablesAnimationsChanged();
    }
    if (wasDisabled != disableAnimations()) {
        Q_EMIT disableAnimationsChanged();
    }
}

KorvoMotionSettings *KorvoMotionSettings::forEngine(QQmlEngine *engine)
{
    if (!engine) {
        return nullptr;
    }
    if (auto *existing = engine->findChild<KorvoMotionSettings *>(settingsName, Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    auto *settings = new KorvoMotionSettings(engine);
    settings->setPlatformSource(new PlatformAnimationPreference(settings));
    install(engine, settings);
    return settings;
}

void KorvoMotionSettings::install(QQmlEngine *engine, KorvoMotionSettings *settings)
{
    if (auto *old = engine->findChild<KorvoMotionSettings *>(settingsName, Qt::FindDirectChildrenOnly);
        old && old != settings) {
        // The replaced settings stay a child of the engine; without losing the name they could
        // still be the ones findChild() returns.
        old->setObjectName(QString());
    }
    settings->setParent(engine);
    settings->setObjectName(settingsName);
    // Keeps the engine's garbage collector from deleting settings that C++ code still uses.
    QQmlEngine::setObjectOwnership(settings, QQmlEngine::CppOwnership);
}

KorvoMotionSettings *KorvoMotionSettings::of(const QObject *object)
{
    // An object that belongs to no QML engine gives a null engine here, and so null settings.
    return forEngine(qmlEngine(object));
}

KorvoMotionSettings *KorvoMotionSettings::create(QQmlEngine *engine, QJSEngine *)
{
    return forEngine(engine);
}

} // namespace korvo::ds

#include "moc_korvomotionsettings.cpp"

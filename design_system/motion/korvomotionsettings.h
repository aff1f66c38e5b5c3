#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace korvo::ds {

class PlatformAnimationPreference;

// The app-wide disable-animations flag: set when the platform asks for it or
// when the app's reduce-motion setting is on. Every animation reads it and
// shows its end state at once while it is set. One instance per QML engine;
// QML reaches it as the KorvoMotionSettings singleton, C++ items through of().
class KorvoMotionSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool platformDisablesAnimations READ platformDisablesAnimations NOTIFY
                   platformDisablesAnimationsChanged)
    Q_PROPERTY(bool disableAnimations READ disableAnimations NOTIFY disableAnimationsChanged)
public:
    // Without a platform source the platform never asks. No default argument:
    // Qt 6.4 would then build the QML singleton with it instead of create().
    explicit KorvoMotionSettings(QObject *parent);

    [[nodiscard]] bool reduceMotion() const;
    void setReduceMotion(bool on);
    [[nodiscard]] bool platformDisablesAnimations() const;
    [[nodiscard]] bool disableAnimations() const;

    // Follows `platform` (not owned; may be null).
    void setPlatformSource(PlatformAnimationPreference *platform);

    // The engine's settings: the installed ones, else new ones that follow the
    // desktop's setting on the session bus.
    [[nodiscard]] static KorvoMotionSettings *forEngine(QQmlEngine *engine);
    // Makes `settings` the engine's (before QML first reads the singleton).
    static void install(QQmlEngine *engine, KorvoMotionSettings *settings);
    // The settings of the engine that created `object`, or null without one.
    [[nodiscard]] static KorvoMotionSettings *of(const QObject *object);
    [[nodiscard]] static KorvoMotionSettings *create(QQmlEngine *engine, QJSEngine *scriptEngine);

Q_SIGNALS:
    void reduceMotionChanged();
    void platformDisablesAnimationsChanged();
    void disableAnimationsChanged();

private:
    void update(bool reduce, bool platform);

    bool m_reduceMotion = false;
    bool m_platform = false;
    QPointer<PlatformAnimationPreference> m_source;
    QMetaObject::Connection m_sourceConnection;
};

} // namespace korvo::ds

#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusPendingCallWatcher;
class QDBusVariant;

namespace korvo::ds {

// The desktop's request to turn animations off. Qt 6.4 has no such system
// setting on Linux, so this reads "enable-animations" of
// org.gnome.desktop.interface through the desktop portal's Settings interface
// and follows its changes. Without a running portal it reports false; it
// never starts the portal itself.
class PlatformAnimationPreference final : public QObject {
    Q_OBJECT
public:
    explicit PlatformAnimationPreference(QDBusConnection bus, QObject *parent = nullptr);
    // Reads the user's session bus.
    explicit PlatformAnimationPreference(QObject *parent = nullptr);

    [[nodiscard]] bool disablesAnimations() const;
    // True once the first answer (or the portal's absence) is known.
    [[nodiscard]] bool settled() const;

Q_SIGNALS:
    void disablesAnimationsChanged();
    void settledChanged();

private Q_SLOTS:
    void onSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);

private:
    void start();
    void readAnswer(QDBusPendingCallWatcher *watcher);
    void apply(const QVariant &enableAnimations);
    void settle();

    QDBusConnection m_bus;
    bool m_disables = false;
    bool m_settled = false;
    bool m_changedBeforeAnswer = false;
};

} // namespace korvo::ds

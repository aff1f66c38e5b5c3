/*
 * Checks how the desktop's animation setting, read over D-Bus, ends up as a yes or no on playing
 * animations. A fake portal on the private session bus answers the read and later announces a
 * change. Both reach the preference asynchronously, so a test waits for it to settle, or for its
 * change signal, before looking at the result. The last test also feeds the preference into the
 * motion settings, which combine it with the app's own switch.
 */
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/motion/platformanimationpreference.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// The desktop portal's Settings interface, answering one key, on its own
// connection to the private session bus of the test.
class FakeSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakeSettingsPortal(bool enableAnimations)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-portal"_s))
        , m_enable(enableAnimations)
    {
        // The object goes up before the name, so whoever finds the service by name can already
        // call Read on it.
        m_bus.registerObject(u"/org/freedesktop/portal/desktop"_s, this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(u"org.freedesktop.portal.Desktop"_s);
    }
    ~FakeSettingsPortal() override
    {
        m_bus.unregisterService(u"org.freedesktop.portal.Desktop"_s);
        m_bus.unregisterObject(u"/org/freedesktop/portal/desktop"_s);
        QDBusConnection::disconnectFromBus(u"fake-portal"_s);
    }

    void change(bool enableAnimations)
    {
        // Stored before the signal goes out, so a Read prompted by the signal returns the new
        // value too.
        m_enable = enableAnimations;
        QDBusMessage signal = QDBusMessage::createSignal(u"/org/freedesktop/portal/desktop"_s,
                                                         u"org.freedesktop.portal.Settings"_s, u"SettingChanged"_s);
        signal << u"org.gnome.desktop.interface"_s << u"enable-animations"_s
               << QVariant::fromValue(QDBusVariant(enableAnimations));
        m_bus.send(signal);
    }

public Q_SLOTS:
    // Older portals wrap the value in a second variant, as here.
    QDBusVariant Read(const QString &ns, const QString &key)
    {
        if (ns == u"org.gnome.desktop.interface"_s && key == u"enable-animations"_s) {
            return QDBusVariant(QVariant::fromValue(QDBusVariant(m_enable)));
        }
        return QDBusVariant(QVariant(QString()));
    }

private:
    QDBusConnection m_bus;
    bool m_enable;
};

// On a timeout the ASSERT leaves only this helper; the calling test goes on after the recorded
// failure.
void waitSettled(PlatformAnimationPreference &preference)
{
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return preference.settled(); }, u"the desktop's answer"_s));
}

TEST(PlatformAnimationPreference, WithoutAPortalThePlatformNeverAsks)
{
    // Rules out a missing bus as the reason for the answer below.
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    PlatformAnimationPreference preference;
    waitSettled(preference);
    EXPECT_FALSE(preference.disablesAnimations());
}

TEST(PlatformAnimationPreference, FollowsTheDesktopSettingAndItsChanges)
{
    // The two flags are opposites: animations not enabled on the desktop means disablesAnimations
    // is true.
    FakeSettingsPortal portal(false);
    PlatformAnimationPreference preference;
    waitSettled(preference);
    EXPECT_TRUE(preference.disablesAnimations());

    KorvoMotionSettings settings(nullptr);
    settings.setPlatformSource(&preference);
    EXPECT_TRUE(settings.platformDisablesAnimations());
    EXPECT_TRUE(settings.disableAnimations());

    // Attached after settling, so the first answer is not counted, only the change sent next.
    QSignalSpy changed(&preference, &PlatformAnimationPreference::disablesAnimationsChanged);
    portal.change(true);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !changed.isEmpty(); }, u"the changed setting"_s));
    EXPECT_FALSE(preference.disablesAnimations());
    EXPECT_FALSE(settings.disableAnimations());

    // The app's reduce-motion setting alone is enough.
    settings.setReduceMotion(true);
    EXPECT_TRUE(settings.disableAnimations());
}

} // namespace

#include "platformanimationpreference_test.moc"
#include "settle/settle.h"

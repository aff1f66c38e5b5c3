// Runs inside a private D-Bus session (see CMakeLists.txt): a fake desktop
// portal on its own connection and thread answers the source's calls.
#include "ui/appearance/portalappearancesource.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using korvo::AppearanceSignals;
using korvo::Brightness;
using korvo::PortalAppearanceSource;

namespace {

// Lives on its own thread and takes its calls there. The QDBusContext base gives the slots access
// to the current call, which they need to answer with an error or to hold back the reply.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // The settings are atomic because the test thread writes them while the portal's thread reads
    // them.
    std::atomic<bool> readOneMissing = false; // a version 1 portal
    std::atomic<bool> silent = false;         // never answers
    std::atomic<int> colorScheme = -1;        // -1: the key is missing
    std::atomic<int> contrast = -1;

public Q_SLOTS:
    QDBusVariant ReadOne(const QString &nameSpace, const QString &key)
    {
        if (readOneMissing) {
            // The error is the reply, so the empty value returned after it is not sent.
            sendErrorReply(QDBusError::UnknownMethod, u"no ReadOne"_s);
            return {};
        }
        return lookUp(nameSpace, key);
    }
    // Wraps the answer once more than ReadOne does. It ignores readOneMissing, so it stays
    // available as the fallback.
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        return QDBusVariant(QVariant::fromValue(lookUp(nameSpace, key)));
    }
    // Only announces the value and leaves colorScheme and contrast as they were, so asking the
    // portal again would still give the old setting.
    void change(const QString &key, uint value) { Q_EMIT SettingChanged(u"org.freedesktop.appearance"_s, key, QDBusVariant(value)); }
    // Uses the same key name in another namespace, so only a check of the namespace can tell it
    // apart.
    void changeOther() { Q_EMIT SettingChanged(u"org.gnome.desktop.interface"_s, u"color-scheme"_s, QDBusVariant(1u)); }

Q_SIGNALS:
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    QDBusVariant lookUp(const QString &nameSpace, const QString &key)
    {
        if (silent) {
            // The reply is marked as delayed and then never sent, so the caller runs into its own
            // time-out.
            setDelayedReply(true);
            return {};
        }
        // A foreign namespace or an unknown key is treated like a missing setting and gets the
        // NotFound error below.
        const int value = nameSpace != u"org.freedesktop.appearance"_s ? -1
                          : key == u"color-scheme"_s                 ? colorScheme.load()
                          : key == u"contrast"_s                     ? contrast.load()
                                                                      : -1;
        if (value < 0) {
            sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_s, u"Requested setting not found"_s);
            return {};
        }
        return QDBusVariant(QVariant(uint(value)));
    }
};

class PortalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The thread runs and owns the portal before the skip below, because TearDown() is called
        // after a skip too and its blocking call needs a running event loop there.
        m_thread.start();
        m_portal = new FakePortal;
        m_portal->moveToThread(&m_thread);
        if (!m_bus.isConnected() || !m_bus.registerService(u"org.freedesktop.portal.Desktop"_s))
            GTEST_SKIP() << "needs a private session bus (run through ctest)";
        // Registered from the portal's own thread, where its calls are delivered.
        bool registered = false;
        onPortal([&] {
            registered = m_bus.registerObject(u"/org/freedesktop/portal/desktop"_s, m_portal,
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        });
        ASSERT_TRUE(registered);
    }
    void TearDown() override
    {
        // Unregistered on the portal's thread, and before the object is deleted, so no call can be
        // under way on it at that moment.
        onPortal([this] { m_bus.unregisterObject(u"/org/freedesktop/portal/desktop"_s); });
        m_bus.unregisterService(u"org.freedesktop.portal.Desktop"_s);
        QMetaObject::invokeMethod(m_portal, &QObject::deleteLater);
        m_thread.quit();
        m_thread.wait();
        // The connection is dropped by name, so the next test's connectToBus() opens a fresh one
        // instead of reusing this one.
        QDBusConnection::disconnectFromBus(u"fake-portal"_s);
    }
    // Returns only after fn has run on the portal's thread, so fn may capture locals by reference.
    // Called from that thread itself it would deadlock.
    template<typename F>
    void onPortal(F fn)
    {
        QMetaObject::invokeMethod(m_portal, fn, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    FakePortal *m_portal = nullptr;
    // A separate named connection, so the portal and the source, which uses sessionBus(), meet
    // over the bus like two programs.
    QDBusConnection m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-portal"_s);
};

TEST_F(PortalTest, ReadsColorSchemeAndContrast)
{
    struct Case {
        int colorScheme;
        int contrast;
        bool versionOne;
        AppearanceSignals expected;
    };
    const std::vector<Case> cases = {
        {1, 0, false, {Brightness::dark, false}},
        {2, 1, false, {Brightness::light, true}},
        {0, -1, false, {Brightness::light, false}}, // no preference; no contrast key
        {1, 1, true, {Brightness::dark, true}},     // only Read: the value comes wrapped twice
        {-1, -1, true, {Brightness::light, false}},
    };
    for (const auto &c : cases) {
        // The portal is set up before the source is created, so the answers are in place whenever
        // the source asks. Each row gets a new source, so nothing is carried over from the row
        // before.
        m_portal->colorScheme = c.colorScheme;
        m_portal->contrast = c.contrast;
        m_portal->readOneMissing = c.versionOne;
        PortalAppearanceSource source(QDBusConnection::sessionBus(), 2000);
        EXPECT_EQ(source.read(), c.expected) << c.colorScheme << " " << c.contrast << " " << c.versionOne;
    }
}

TEST_F(PortalTest, SilentPortalGivesLight)
{
    m_portal->silent = true;
    // The short limit of 100 keeps the wait for the missing replies brief.
    PortalAppearanceSource source(QDBusConnection::sessionBus(), 100);
    EXPECT_EQ(source.read(), (AppearanceSignals{Brightness::light, false}));
}

TEST_F(PortalTest, SettingChangedUpdatesAndNotifies)
{
    m_portal->colorScheme = 2;
    m_portal->contrast = 0;
    PortalAppearanceSource source(QDBusConnection::sessionBus(), 2000);
    // The spy is attached before any change is sent, so no notification can be missed.
    QSignalSpy changed(&source, &korvo::AppearanceSignalsSource::changed);

    // Sent first on purpose: messages from one sender arrive in order, so once the real change is
    // seen this one has already been handled.
    onPortal([this] { m_portal->changeOther(); });
    onPortal([this] { m_portal->change(u"color-scheme"_s, 1); });
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(changed.size(), 1); // the other namespace was ignored
    // The portal's own colorScheme is still 2, so dark can only have come from the value carried
    // by the signal.
    EXPECT_EQ(source.read(), (AppearanceSignals{Brightness::dark, false}));

    onPortal([this] { m_portal->change(u"contrast"_s, 1); });
    ASSERT_TRUE(changed.wait(5000));
    // A change of contrast alone must leave the brightness from the earlier signal in place.
    EXPECT_EQ(source.read(), (AppearanceSignals{Brightness::dark, true}));
}

TEST(PortalWithoutBusTest, NoBusGivesLight)
{
    // Nothing listens at this address, so the connection is never established and the source has
    // to settle for its defaults.
    const QDBusConnection none = QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"none"_s);
    PortalAppearanceSource source(none, 100);
    EXPECT_EQ(source.read(), (AppearanceSignals{Brightness::light, false}));
}

} // namespace

#include "portal_test.moc"

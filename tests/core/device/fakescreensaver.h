#pragma once
// A fake desktop screen saver (org.freedesktop.ScreenSaver) on its own
// session-bus connection and thread: records each Inhibit and UnInhibit with
// its object path and arguments, gives out increasing cookies, and can hold
// its Inhibit answers until the test lets them go.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace korvo::testing {

struct ScreenSaverCall {
    QString method; // "Inhibit" or "UnInhibit"
    QString path;
    QVariantList arguments;
    uint cookie = 0; // what Inhibit answered, or what UnInhibit gave back
    friend bool operator==(const ScreenSaverCall &, const ScreenSaverCall &) = default;
};

inline void PrintTo(const ScreenSaverCall &call, std::ostream *os)
{
    *os << call.method.toStdString() << " " << call.path.toStdString() << " #" << call.cookie;
}

class FakeScreenSaverObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::atomic<bool> holdAnswers = false;

    [[nodiscard]] QList<ScreenSaverCall> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // On the fake's thread: answers the held Inhibits.
    void answerHeld()
    {
        for (const Held &held : std::exchange(m_held, {}))
            held.bus.send(held.call.createReply(QVariant(held.cookie)));
    }

public Q_SLOTS:
    uint Inhibit(const QString &applicationName, const QString &reason)
    {
        const uint cookie = m_nextCookie++;
        record({QStringLiteral("Inhibit"), message().path(), {applicationName, reason}, cookie});
        if (holdAnswers) {
            setDelayedReply(true);
            m_held.append({connection(), message(), cookie});
        }
        return cookie;
    }
    void UnInhibit(uint cookie)
    {
        record({QStringLiteral("UnInhibit"), message().path(), {cookie}, cookie});
    }
    // Not part of the desktop's interface: a caller's round trip that ends
    // after everything it sent before has been recorded.
    int Recorded() const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_calls.size());
    }

private:
    void record(ScreenSaverCall call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append(std::move(call));
    }

    mutable QMutex m_mutex;
    QList<ScreenSaverCall> m_calls;
    struct Held {
        QDBusConnection bus;
        QDBusMessage call;
        uint cookie;
    };
    QList<Held> m_held;
    uint m_nextCookie = 41;
};

// What the tests' wake locks tell the screen saver.
inline const QString wakeLockTestApp = QStringLiteral("Korvo test");
inline const QString wakeLockTestReason = QStringLiteral("Showing the board");

// Owns the fake's thread and connection. serve() puts it on the bus at the
// given paths; without it the bus has no screen saver.
class FakeScreenSaver {
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString mainPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString rootPath = QStringLiteral("/ScreenSaver");

    FakeScreenSaver()
    {
        m_thread.start();
        m_object = new FakeScreenSaverObject;
        m_object->moveToThread(&m_thread);
    }
    ~FakeScreenSaver()
    {
        onFake([this] {
            for (const QString &path : std::as_const(m_paths))
                m_bus.unregisterObject(path);
        });
        if (m_served)
            m_bus.unregisterService(serviceName);
        QMetaObject::invokeMethod(m_object, &QObject::deleteLater);
        m_thread.quit();
        m_thread.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screensaver"));
    }
    FakeScreenSaver(const FakeScreenSaver &) = delete;
    FakeScreenSaver &operator=(const FakeScreenSaver &) = delete;

    // False without a private session bus.
    [[nodiscard]] bool connected() const { return m_bus.isConnected(); }

    [[nodiscard]] bool serve(const QStringList &paths = {mainPath, rootPath})
    {
        if (!m_bus.registerService(serviceName))
            return false;
        m_served = true;
        bool registered = true;
        // Registered from the fake's own thread, where its calls are delivered.
        onFake([&] {
            for (const QString &path : paths)
                registered = m_bus.registerObject(path, m_object, QDBusConnection::ExportAllSlots) && registered;
        });
        m_paths = paths;
        return registered;
    }

    [[nodiscard]] QList<ScreenSaverCall> calls() const { return m_object->calls(); }
    void holdAnswers(bool hold) { m_object->holdAnswers = hold; }
    void answerHeld()
    {
        onFake([this] { m_object->answerHeld(); });
    }
    // Everything `client` sent before has been recorded once this returns.
    void flush(const QDBusConnection &client) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(serviceName, m_paths.value(0), QStringLiteral("org.freedesktop.ScreenSaver"),
                                                           QStringLiteral("Recorded"));
        const QDBusMessage reply = client.call(call, QDBus::Block, 10'000);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // The calls the tests' wake locks make.
    [[nodiscard]] static ScreenSaverCall inhibit(uint cookie, const QString &path = mainPath)
    {
        return {QStringLiteral("Inhibit"), path, {wakeLockTestApp, wakeLockTestReason}, cookie};
    }
    [[nodiscard]] static ScreenSaverCall unInhibit(uint cookie, const QString &path = mainPath)
    {
        return {QStringLiteral("UnInhibit"), path, {cookie}, cookie};
    }

private:
    template<typename F>
    void onFake(F fn)
    {
        QMetaObject::invokeMethod(m_object, fn, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    FakeScreenSaverObject *m_object = nullptr;
    QDBusConnection m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-screensaver"));
    QStringList m_paths;
    bool m_served = false;
};

} // namespace korvo::testing

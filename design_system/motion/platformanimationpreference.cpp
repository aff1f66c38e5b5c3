/*
 * Asks the desktop's settings portal over D-Bus for one setting and keeps the answer current.
 * Construction subscribes to change signals first and then sends an asynchronous Read, so a change
 * made while the Read is under way is still heard. Both routes unwrap the value and pass it to
 * apply(), which inverts it and signals only a real change. settle() marks the end of the first
 * Read, whether it brought a value or an error.
 */
#include "design_system/motion/platformanimationpreference.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {
const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString interfaceNamespace = u"org.gnome.desktop.interface"_s;
const QString animationsKey = u"enable-animations"_s;

// Older portals wrap the value in one more variant.
QVariant unwrap(QVariant value)
{
    // The exact type check ends the loop at the first value that is not itself a variant: a bool
    // wrapped once more takes one turn, a plain bool none.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}
} // namespace

PlatformAnimationPreference::PlatformAnimationPreference(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    start();
}

PlatformAnimationPreference::PlatformAnimationPreference(QObject *parent)
    : PlatformAnimationPreference(QDBusConnection::sessionBus(), parent)
{
}

bool PlatformAnimationPreference::disablesAnimations() const { return m_disables; }

bool PlatformAnimationPreference::settled() const { return m_settled; }

void PlatformAnimationPreference::start()
{
    if (!m_bus.isConnected()) {
        settle();
        return;
    }
    // The slot's QDBusVariant must be a known type when it is connected, or
    // Qt D-Bus drops every SettingChanged of this connection (Qt 6.4).
    qRegisterMetaType<QDBusVariant>();
    m_bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s);
    call << interfaceNamespace << animationsKey;
    // With no portal running, the Read then comes back as an error, and readAnswer() settles with
    // m_disables unchanged.
    call.setAutoStartService(false);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &PlatformAnimationPreference::readAnswer);
}

void PlatformAnimationPreference::readAnswer(QDBusPendingCallWatcher *watcher)
{
    // The watcher is emitting the signal handled here, so it must outlive this call.
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    // A change signal that came first is newer than this answer.
    if (!reply.isError() && !m_changedBeforeAnswer) {
        apply(unwrap(reply.value().variant()));
    }
    settle();
}

void PlatformAnimationPreference::onSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value)
{
    if (ns != interfaceNamespace || key != animationsKey) {
        return;
    }
    // Settling still waits for the Read, whose older value readAnswer() then skips.
    if (!m_settled) {
        m_changedBeforeAnswer = true;
    }
    apply(unwrap(value.variant()));
}

void PlatformAnimationPreference::apply(const QVariant &enableAnimations)
{
    // toBool() would also turn numbers and strings into an answer; anything but a real bool leaves
    // the last state.
    if (enableAnimations.userType() != QMetaType::Bool) {
        return;
    }
    const bool disables = !enableAnimations.toBool();
    if (disables != m_disables) {
        m_disables = disables;
        Q_EMIT disablesAnimationsChanged();
    }
}

void PlatformAnimationPreference::settle()
{
    if (!m_settled) {
        m_settled = true;
        Q_EMIT settledChanged();
    }
}

} // namespace korvo::ds

#include "moc_platformanimationpreference.cpp"

/*
 * Keeps a copy of the desktop portal's colour scheme and contrast and reports when they change.
 * The constructor subscribes to the change signal, then fills the copy with a blocking first read.
 * Later signals update one field each and emit changed(), so read() can answer from the copy
 * without a D-Bus call. Both paths pass their values through portalUInt() and the same two
 * conversions.
 */
#include "ui/appearance/portalappearancesource.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearanceNamespace = u"org.freedesktop.appearance"_s;
const QString colorSchemeKey = u"color-scheme"_s;
const QString contrastKey = u"contrast"_s;

// ReadOne and Read take the same two arguments, namespace and key, so one builder serves both.
QDBusMessage settingCall(const QString &method, const QString &key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << appearanceNamespace << key;
    return call;
}

std::optional<uint> answerOf(const QDBusMessage &reply)
{
    // A call that timed out also comes back as an error message, so it counts as no answer.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return PortalAppearanceSource::portalUInt(reply.arguments().constFirst());
}

} // namespace

PortalAppearanceSource::PortalAppearanceSource(QDBusConnection bus, int timeoutMs, QObject *parent)
    : AppearanceSignalsSource(parent)
    , m_bus(std::move(bus))
    , m_timeoutMs(timeoutMs)
{
    // Without a bus the defaults stay in place: light, and no high contrast.
    if (!m_bus.isConnected())
        return;
    // The slot's QDBusVariant must be a known type when it is connected, or
    // Qt D-Bus drops every SettingChanged of this connection (Qt 6.4).
    qRegisterMetaType<QDBusVariant>();
    // Listen first, so a change during the first read is not missed.
    m_bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    readAll();
}

void PortalAppearanceSource::readAll()
{
    // Both questions at once, so the wait is one time-out at most.
    QDBusPendingCall scheme = m_bus.asyncCall(settingCall(u"ReadOne"_s, colorSchemeKey), m_timeoutMs);
    QDBusPendingCall contrast = m_bus.asyncCall(settingCall(u"ReadOne"_s, contrastKey), m_timeoutMs);
    scheme.waitForFinished();
    contrast.waitForFinished();

    // Portals before version 2 of the interface only have Read.
    const auto answer = [this](QDBusPendingCall &call, const QString &key) {
        QDBusMessage reply = call.reply();
        // Only an unknown method leads to the second call. After a time-out or another error Read
        // is not tried, so a silent portal is not waited for again.
        if (reply.type() == QDBusMessage::ErrorMessage
            && reply.errorName() == u"org.freedesktop.DBus.Error.UnknownMethod"_s) {
            reply = m_bus.call(settingCall(u"Read"_s, key), QDBus::Block, m_timeoutMs);
        }
        return answerOf(reply);
    };
    m_signals.brightness = brightnessFromColorScheme(answer(scheme, colorSchemeKey));
    m_signals.highContrast = highContrastFromContrast(answer(contrast, contrastKey));
}

void PortalAppearanceSource::onSettingChanged(const QString &nameSpace, const QString &key,
                                              const QDBusVariant &value)
{
    // The signal covers the portal's settings in general, so other namespaces are dropped here.
    if (nameSpace != appearanceNamespace)
        return;
    const auto number = portalUInt(value.variant());
    if (key == colorSchemeKey)
        m_signals.brightness = brightnessFromColorScheme(number);
    else if (key == contrastKey)
        m_signals.highContrast = highContrastFromContrast(number);
    else
        return;
    // Emitted after the field is set, so a listener that calls read() at once gets the new value.
    // It is emitted even when the value stayed the same.
    Q_EMIT changed();
}

std::optional<uint> PortalAppearanceSource::portalUInt(const QVariant &value)
{
    // An answer from Read holding 1 takes two passes, variant to variant to number; a plain number
    // takes none. After four passes a value that is still wrapped counts as no number.
    QVariant inner = value;
    // At most a few layers: ReadOne gives one, Read two.
    for (int depth = 0; depth < 4 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    switch (inner.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::ULongLong:
    case QMetaType::LongLong: {
        bool ok = false;
        const qlonglong number = inner.toLongLong(&ok);
        // Checked before the cast, which would otherwise wrap: 4294967296 would become 0 and -1
        // would become 4294967295. Both give nothing instead.
        if (ok && number >= 0 && number <= std::numeric_limits<uint>::max())
            return static_cast<uint>(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

Brightness PortalAppearanceSource::brightnessFromColorScheme(std::optional<uint> colorScheme)
{
    // An empty optional never equals 1u, so a missing answer needs no test of its own.
    return colorScheme == 1u ? Brightness::dark : Brightness::light;
}

bool PortalAppearanceSource::highContrastFromContrast(std::optional<uint> contrast)
{
    // Any other number, such as 2, leaves high contrast off.
    return contrast == 1u;
}

} // namespace korvo

#include "moc_portalappearancesource.cpp"

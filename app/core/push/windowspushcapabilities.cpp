/*
 * Reads the host's loosely typed capability map into a plain struct and gives that struct a text
 * form. The readers differ in strictness: a flag that is absent or mistyped is false, while a text
 * or number may be absent or null but throws when mistyped. One bad text or number therefore fails
 * the whole report, and no half-filled one comes back.
 */
#include "core/push/windowspushcapabilities.h"

#include "core/push/channelcall.h"

namespace korvo {

namespace {
bool flag(const channel::Value &map, std::string_view key)
{
    const channel::Value *v = map.find(key);
    const bool *b = v ? v->get<bool>() : nullptr;
    return b && *b;
}

std::optional<QString> text(const channel::Value &map, std::string_view key)
{
    const channel::Value *v = map.find(key);
    if (!v || v->isNull())
        return std::nullopt;
    if (const auto *s = v->get<std::string>())
        return QString::fromStdString(*s);
    throw ChannelFormatError("capabilities: " + std::string(key) + " is not text");
}

std::optional<qint64> integer(const channel::Value &map, std::string_view key)
{
    const channel::Value *v = map.find(key);
    if (!v || v->isNull())
        return std::nullopt;
    // Both integer widths are accepted; a 32-bit value is widened with its sign, so -1 stays -1.
    if (const auto *i = v->get<std::int32_t>())
        return *i;
    if (const auto *l = v->get<std::int64_t>())
        return *l;
    throw ChannelFormatError("capabilities: " + std::string(key) + " is not an integer");
}

QString hex(const std::optional<qint64> &n)
{
    if (!n)
        return QStringLiteral("null");
    // Pads to at least eight digits: 5 gives 0x00000005. A negative number is printed as its
    // 64-bit pattern, so -1 gives 0x followed by sixteen f digits.
    return QStringLiteral("0x") + QString::number(static_cast<quint64>(*n), 16).rightJustified(8, u'0');
}

QString orNull(const std::optional<QString> &s) { return s ? *s : QStringLiteral("null"); }
QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

WindowsPushCapabilities WindowsPushCapabilities::fromMap(const channel::Value &map)
{
    if (!map.isNull() && !map.is<channel::ValueMap>())
        throw ChannelFormatError("capabilities: answer is not a map");
    WindowsPushCapabilities c;
    c.supported = flag(map, "supported");
    c.packaged = flag(map, "packaged");
    c.elevated = flag(map, "elevated");
    c.runtime = text(map, "runtime");
    c.runtimeError = integer(map, "runtimeError");
    c.registerError = integer(map, "registerError");
    c.packageFamilyName = text(map, "packageFamilyName");
    c.appUserModelId = text(map, "appUserModelId");
    return c;
}

WindowsPushCapabilities WindowsPushCapabilities::fallback()
{
    WindowsPushCapabilities c;
    // The value itself is not examined; its presence makes WindowsPushService report a missing
    // runtime, so push counts as unsupported.
    c.runtimeError = -1;
    return c;
}

QString WindowsPushCapabilities::toString() const
{
    return QStringLiteral("WindowsPushCapabilities(supported: ") + boolText(supported) + QStringLiteral(", packaged: ")
        + boolText(packaged) + QStringLiteral(", elevated: ") + boolText(elevated) + QStringLiteral(", runtime: ")
        + orNull(runtime) + QStringLiteral(", runtimeError: ") + hex(runtimeError) + QStringLiteral(", registerError: ")
        + hex(registerError) + QStringLiteral(", packageFamilyName: ") + orNull(packageFamilyName) + u')';
}

} // namespace korvo

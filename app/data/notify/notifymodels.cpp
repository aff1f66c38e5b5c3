#include "data/notify/notifymodels.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A trimmed text; empty when absent or not a text.
QString trimmedText(const QJsonValue &value)
{
    return value.isString() ? value.toString().trimmed() : QString();
}

// A trimmed text; none when absent, not a text or empty once trimmed.
std::optional<QString> optionalText(const QJsonValue &value)
{
    QString text = trimmedText(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool isTrue(const QJsonValue &value) { return value.isBool() && value.toBool(); }

std::optional<bool> optionalBool(const QJsonValue &value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

template<typename T>
QList<T> elements(const QJsonValue &value)
{
    QList<T> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue &element : value.toArray()) {
        if (std::optional<T> item = T::fromJson(element))
            out.append(std::move(*item));
    }
    return out;
}

} // namespace

std::optional<int> notifyInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return std::nullopt;
    const double whole = std::trunc(number);
    constexpr double lo = double(std::numeric_limits<int>::min());
    constexpr double hi = double(std::numeric_limits<int>::max());
    return static_cast<int>(whole < lo ? lo : (whole > hi ? hi : whole));
}

std::optional<QDateTime> notifyTime(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Qt 6.4 reads at most milliseconds; the backend may write more digits.
    static const QRegularExpression fraction(u"^(.*T\\d\\d:\\d\\d:\\d\\d)\\.(\\d+)(.*)$"_s);
    const QRegularExpressionMatch m = fraction.match(text);
    if (m.hasMatch())
        text = m.captured(1) + u'.' + (m.captured(2) + u"00"_s).left(3) + m.captured(3);
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

std::optional<NotifyChannel> NotifyChannel::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    NotifyChannel channel;
    channel.channel = trimmedText(object.value(u"channel"_s));
    if (channel.channel.isEmpty())
        return std::nullopt;
    channel.available = isTrue(object.value(u"available"_s));
    channel.label = trimmedText(object.value(u"label"_s));
    channel.fieldId = optionalText(object.value(u"fieldId"_s));
    channel.inputType = optionalText(object.value(u"inputType"_s));
    channel.prefix = optionalText(object.value(u"prefix"_s));
    channel.hint = optionalText(object.value(u"hint"_s));
    channel.placeholder = optionalText(object.value(u"placeholder"_s));
    channel.disclaimer = optionalText(object.value(u"disclaimer"_s));
    return channel;
}

NotifyMethodState notifyMethodStateFromWire(const QJsonValue &value)
{
    if (!value.isString())
        return NotifyMethodState::unknown;
    const QString word = value.toString();
    if (word == u"live"_s)
        return NotifyMethodState::live;
    if (word == u"unverified"_s)
        return NotifyMethodState::unverified;
    if (word == u"stopped"_s)
        return NotifyMethodState::stopped;
    if (word == u"silent"_s)
        return NotifyMethodState::silent;
    return NotifyMethodState::unknown;
}

QString notifyMethodStateWire(NotifyMethodState state)
{
    switch (state) {
    case NotifyMethodState::live:
        return u"live"_s;
    case NotifyMethodState::unverified:
        return u"unverified"_s;
    case NotifyMethodState::stopped:
        return u"stopped"_s;
    case NotifyMethodState::silent:
        return u"silent"_s;
    case NotifyMethodState::unknown:
        break;
    }
    return u"unknown"_s;
}

std::optional<NotifyMethod> NotifyMethod::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    NotifyMethod method;
    method.id = trimmedText(object.value(u"id"_s));
    if (method.id.isEmpty())
        return std::nullopt;
    method.channel = trimmedText(object.value(u"channel"_s));
    method.label = trimmedText(object.value(u"label"_s));
    method.display = trimmedText(object.value(u"display"_s));
    method.state = notifyMethodStateFromWire(object.value(u"state"_s));
    method.managed = isTrue(object.value(u"managed"_s));
    method.statusUpdates = isTrue(object.value(u"statusUpdates"_s));
    method.statusUpdatesLocked = isTrue(object.value(u"statusUpdatesLocked"_s));
    const QJsonValue fires = object.value(u"firesAfterMinutes"_s);
    if (fires.isArray()) {
        for (const QJsonValue &minutes : fires.toArray()) {
            if (const std::optional<int> whole = notifyInteger(minutes))
                method.firesAfterMinutes.append(*whole);
        }
        std::sort(method.firesAfterMinutes.begin(), method.firesAfterMinutes.end());
    }
    method.cooldownEndsAt = notifyTime(object.value(u"cooldownEndsAt"_s));
    return method;
}

NotifyLimits NotifyLimits::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return {};
    const QJsonObject object = value.toObject();
    return {notifyInteger(object.value(u"methodsPerUser"_s)), notifyInteger(object.value(u"rulesPerUser"_s)),
            notifyInteger(object.value(u"maxDelayMinutes"_s)), notifyInteger(object.value(u"verifyAttempts"_s))};
}

NotifySelf NotifySelf::fromJson(const QJsonValue &answer, const QString &site)
{
    const QJsonObject object = answer.toObject();
    const QString clientId = trimmedText(object.value(u"clientId"_s));
    if (!clientId.isEmpty() && clientId != site)
        return unknownForm();
    if (object.value(u"unknown"_s) != QJsonValue(false))
        return unknownForm();
    NotifySelf self;
    self.unknown = false;
    self.reachable = optionalBool(object.value(u"reachable"_s));
    self.pushEnabled = optionalBool(object.value(u"pushEnabled"_s));
    self.channels = elements<NotifyChannel>(object.value(u"channels"_s));
    self.methods = elements<NotifyMethod>(object.value(u"methods"_s));
    self.limits = NotifyLimits::fromJson(object.value(u"limits"_s));
    return self;
}

QList<NotifyChannel> NotifySelf::unavailableChannels() const
{
    QList<NotifyChannel> out;
    std::copy_if(channels.begin(), channels.end(), std::back_inserter(out),
                 [](const NotifyChannel &c) { return !c.available; });
    return out;
}

QList<NotifyChannel> NotifySelf::addableChannels() const
{
    QList<NotifyChannel> out;
    std::copy_if(channels.begin(), channels.end(), std::back_inserter(out),
                 [](const NotifyChannel &c) { return c.available && c.fieldId.has_value(); });
    return out;
}

QList<NotifyMethod> NotifySelf::personalMethods() const
{
    QList<NotifyMethod> out;
    std::copy_if(methods.begin(), methods.end(), std::back_inserter(out),
                 [](const NotifyMethod &m) { return !m.managed; });
    return out;
}

QList<NotifyMethod> NotifySelf::notRoutedMethods() const
{
    QList<NotifyMethod> out;
    std::copy_if(methods.begin(), methods.end(), std::back_inserter(out), [](const NotifyMethod &m) {
        return !m.managed && (m.state == NotifyMethodState::silent || m.state == NotifyMethodState::stopped);
    });
    return out;
}

NotifyAddReceipt NotifyAddReceipt::fromJson(const QJsonObject &answer)
{
    return {trimmedText(answer.value(u"id"_s)), isTrue(answer.value(u"verificationSent"_s)),
            notifyTime(answer.value(u"cooldownEndsAt"_s))};
}

NotifyResendReceipt NotifyResendReceipt::fromJson(const QJsonObject &answer)
{
    return {isTrue(answer.value(u"sameCode"_s)), notifyTime(answer.value(u"cooldownEndsAt"_s))};
}

bool NotifyDeleteReceipt::leftUnreachable() const
{
    return warning == u"no_reachable_method_left"_s;
}

NotifyDeleteReceipt NotifyDeleteReceipt::fromJson(const QJsonObject &answer)
{
    const QJsonValue warning = answer.value(u"warning"_s);
    if (!warning.isString())
        return {};
    return {warning.toString().trimmed()};
}

} // namespace korvo

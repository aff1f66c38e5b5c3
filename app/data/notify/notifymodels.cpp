/*
 * Reads the notify area's JSON into plain value types and writes method states back as words.
 * Reading is lenient: a malformed field falls back to none or a default, and a list element
 * without its id is dropped alone. NotifySelf::fromJson is the entry for the whole setup and first
 * checks that the answer may be used for the asked site; the receipts read the answers to single
 * requests. The list filters return copies in the backend's order and leave the setup unchanged.
 */
#include "data/notify/notifymodels.h"

#include "core/json/lenientjson.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Keeps "not said" apart from false: the text "true" or the number 1 gives none.
std::optional<bool> optionalBool(const QJsonValue &value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

// T needs a static fromJson that returns an optional. The order of the kept elements stays, and
// anything but an array gives an empty list.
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

std::optional<QDateTime> notifyTime(const QJsonValue &value)
{
    std::optional<QString> trimmed = jsonNonBlankText(value);
    if (!trimmed)
        return std::nullopt;
    QString text = std::move(*trimmed);
    // Qt 6.4 reads at most milliseconds; the backend may write more digits.
    static const QRegularExpression fraction(u"^(.*T\\d\\d:\\d\\d:\\d\\d)\\.(\\d+)(.*)$"_s);
    // The fraction is padded or cut to exactly three digits, never rounded: ".5" becomes ".500",
    // ".12" becomes ".120" and ".1239" becomes ".123". What follows, such as "Z" or "+02:00", is
    // kept. A text without a fraction does not match and is parsed as it stands.
    const QRegularExpressionMatch m = fraction.match(text);
    if (m.hasMatch())
        text = m.captured(1) + u'.' + (m.captured(2) + u"00"_s).left(3) + m.captured(3);
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // A time of 10:20 with the offset +02:00 is returned as 08:20.
    return time.toUTC();
}

std::optional<NotifyChannel> NotifyChannel::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    NotifyChannel channel;
    channel.channel = jsonTrimmedText(object.value(u"channel"_s));
    if (channel.channel.isEmpty())
        return std::nullopt;
    channel.available = jsonIsTrue(object.value(u"available"_s));
    channel.label = jsonTrimmedText(object.value(u"label"_s));
    // A blank text becomes none here, not an empty string. addableChannels() relies on that, since
    // it tests only whether fieldId has a value.
    channel.fieldId = jsonNonBlankText(object.value(u"fieldId"_s));
    channel.inputType = jsonNonBlankText(object.value(u"inputType"_s));
    channel.prefix = jsonNonBlankText(object.value(u"prefix"_s));
    channel.hint = jsonNonBlankText(object.value(u"hint"_s));
    channel.placeholder = jsonNonBlankText(object.value(u"placeholder"_s));
    channel.disclaimer = jsonNonBlankText(object.value(u"disclaimer"_s));
    return channel;
}

NotifyMethodState notifyMethodStateFromWire(const QJsonValue &value)
{
    if (!value.isString())
        return NotifyMethodState::unknown;
    // The match is exact, so "Live" is unknown. A word this code does not know therefore keeps its
    // method in the list.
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
    // With no default label, the compiler can warn when a new state is not handled here.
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
    method.id = jsonTrimmedText(object.value(u"id"_s));
    if (method.id.isEmpty())
        return std::nullopt;
    method.channel = jsonTrimmedText(object.value(u"channel"_s));
    method.label = jsonTrimmedText(object.value(u"label"_s));
    method.display = jsonTrimmedText(object.value(u"display"_s));
    method.state = notifyMethodStateFromWire(object.value(u"state"_s));
    method.managed = jsonIsTrue(object.value(u"managed"_s));
    method.statusUpdates = jsonIsTrue(object.value(u"statusUpdates"_s));
    method.statusUpdatesLocked = jsonIsTrue(object.value(u"statusUpdatesLocked"_s));
    const QJsonValue fires = object.value(u"firesAfterMinutes"_s);
    // Entries that are not numbers are skipped and duplicates stay: [30, "x", 5, 5] gives 5, 5,
    // 30. The sort keeps the field ascending whatever order the backend sends.
    if (fires.isArray()) {
        for (const QJsonValue &minutes : fires.toArray()) {
            if (const std::optional<int> whole = jsonClampedInt(minutes))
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
    // The values are matched to the fields by position. All four have the same type, so a changed
    // order here or in the struct would still compile and mix up the limits.
    return {jsonClampedInt(object.value(u"methodsPerUser"_s)), jsonClampedInt(object.value(u"rulesPerUser"_s)),
            jsonClampedInt(object.value(u"maxDelayMinutes"_s)), jsonClampedInt(object.value(u"verifyAttempts"_s))};
}

NotifySelf NotifySelf::fromJson(const QJsonValue &answer, const QString &site)
{
    const QJsonObject object = answer.toObject();
    // An answer that names another site must not be shown for this one: "b" for the site "a" gives
    // the unknown form. A missing or blank clientId passes on to the next check.
    const QString clientId = jsonTrimmedText(object.value(u"clientId"_s));
    if (!clientId.isEmpty() && clientId != site)
        return unknownForm();
    // Only a literal false passes. A missing key, 0, the text "false" and an answer that is not an
    // object all give the unknown form.
    if (object.value(u"unknown"_s) != QJsonValue(false))
        return unknownForm();
    NotifySelf self;
    // The flag starts as true, so it has to be cleared for a setup that was read.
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

// An available channel without a fieldId is in neither this list nor unavailableChannels(), so the
// two together need not cover all channels.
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

// Unverified and unknown methods are left out as well as live ones, so a state that could not be
// read is not reported as not routed.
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
    // Filled by position, in the struct's field order. Unlike NotifyMethod's id, this one may be
    // empty, because nothing here rejects a receipt without it.
    return {jsonTrimmedText(answer.value(u"id"_s)), jsonIsTrue(answer.value(u"verificationSent"_s)),
            notifyTime(answer.value(u"cooldownEndsAt"_s))};
}

NotifyResendReceipt NotifyResendReceipt::fromJson(const QJsonObject &answer)
{
    return {jsonIsTrue(answer.value(u"sameCode"_s)), notifyTime(answer.value(u"cooldownEndsAt"_s))};
}

bool NotifyDeleteReceipt::leftUnreachable() const
{
    // No warning compares unequal and gives false, and so does a warning with other words.
    return warning == u"no_reachable_method_left"_s;
}

NotifyDeleteReceipt NotifyDeleteReceipt::fromJson(const QJsonObject &answer)
{
    // A blank warning is still one.
    const std::optional<QString> warning = jsonOptionalText(answer.value(u"warning"_s));
    // A warning of spaces only is stored as an empty text: it has a value, yet leftUnreachable()
    // is false for it.
    if (!warning)
        return {};
    return {warning->trimmed()};
}

} // namespace korvo

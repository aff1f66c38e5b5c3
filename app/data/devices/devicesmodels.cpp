/*
 * Reads devices and test-push answers from JSON and words the failure of a test push. The small
 * readers tell a missing key (none) from a wrong type (a throw), so DeviceSummary::fromJson() only
 * has to choose the defaults. TestPushException composes its text once, when it is made.
 */
#include "data/devices/devicesmodels.h"

#include "core/json/modelreaderror.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char deviceClass[] = "DeviceSummary";

// Gives for example "DeviceSummary.label must be a string", with the key and the reason also
// passed on their own. It does not return, so callers may convert the value right after their
// check.
[[noreturn]] void wrongType(const char *cls, const QString &key, const char *expected)
{
    throw ModelTypeError(QString::fromLatin1(cls) + u'.' + key + u" must be "_s + QString::fromLatin1(expected), key,
                         u"must be "_s + QString::fromLatin1(expected));
}

// Absent and null are none; any other type than a string fails.
std::optional<QString> text(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        wrongType(deviceClass, key, "a string");
    return value.toString();
}

std::optional<bool> flag(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isBool())
        wrongType(deviceClass, key, "a boolean");
    return value.toBool();
}

// A whole number; a fraction is cut toward zero. Values past what a time can
// hold fail as the wrong type rather than wrapping.
std::optional<qint64> whole(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble())
        wrongType(deviceClass, key, "a number");
    const double number = value.toDouble();
    // Seconds are the tight case: 9.0e15 s is 9.0e18 ms, still below the qint64 maximum of about
    // 9.22e18.
    constexpr double limit = 9.0e15; // well inside qint64 and QDateTime's range
    // Written as a negated range so that a NaN, for which both comparisons are false, fails too.
    if (!(number > -limit && number < limit))
        wrongType(deviceClass, key, "a time in range");
    return qint64(number);
}

} // namespace

DeviceSummary DeviceSummary::fromJson(const QJsonObject &json)
{
    DeviceSummary device;
    device.deviceId = text(json, u"deviceId"_s).value_or(QString());
    device.platform = devicePlatformFromWire(text(json, u"platform"_s).value_or(QString()));
    device.label = text(json, u"label"_s);
    device.osVersion = text(json, u"osVersion"_s);
    device.appVersion = text(json, u"appVersion"_s);
    // A missing channel compares unequal to "beta" and so gives "stable", as does "Beta"; a
    // channel that is not a string still throws.
    device.channel = text(json, u"appChannel"_s) == u"beta"_s ? u"beta"_s : u"stable"_s;
    device.alertsEnabled = flag(json, u"alertsEnabled"_s).value_or(true);
    // The two times differ in unit: mutedUntil counts seconds, updatedAt milliseconds. A value of
    // 60000 is 1000 minutes after the epoch in the first and one minute in the second.
    if (const std::optional<qint64> seconds = whole(json, u"mutedUntil"_s))
        device.mutedUntil = QDateTime::fromSecsSinceEpoch(*seconds).toLocalTime();
    if (const std::optional<qint64> ms = whole(json, u"updatedAt"_s))
        device.updatedAt = QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
    device.hasPushToken = flag(json, u"hasPushToken"_s).value_or(false);
    // Left without a default, so "not reported" stays apart from "off".
    device.notificationsEnabled = flag(json, u"notificationsEnabled"_s);
    device.receivingPush = flag(json, u"receivingPush"_s).value_or(false);
    return device;
}

TestPushResult TestPushResult::fromJson(const QJsonObject &json)
{
    TestPushResult result;
    const QJsonValue outcome = json.value("outcome"_L1);
    if (!outcome.isUndefined() && !outcome.isNull() && !outcome.isString())
        wrongType("TestPushResult", u"outcome"_s, "a string");
    // An absent or null outcome becomes an empty word, which like any unlisted word leaves the
    // outcome unknown.
    const QString word = outcome.toString();
    if (word == u"accepted"_s)
        result.outcome = TestPushOutcome::accepted;
    else if (word == u"unregistered"_s)
        result.outcome = TestPushOutcome::unregistered;
    else if (word == u"failed"_s)
        result.outcome = TestPushOutcome::failed;
    else if (word == u"notifications_off"_s)
        result.outcome = TestPushOutcome::notificationsOff;
    const QJsonValue message = json.value("message"_L1);
    // More lenient than the outcome: a message of another type counts as missing instead of
    // failing the read.
    result.message = message.isString() ? message.toString().trimmed() : QString();
    // Also catches a message of spaces alone, which keeps the message from ever being empty. Only
    // an accepted push may say "Sent."
    if (result.message.isEmpty()) {
        result.message = result.outcome == TestPushOutcome::accepted
                             ? u"Sent."_s
                             : u"The server didn't say what happened to the test."_s;
    }
    return result;
}

TestPushException::TestPushException(std::shared_ptr<const AppException> error, std::optional<int> status,
                                     std::optional<QString> code, std::optional<QString> message,
                                     std::optional<int> retryAfterSeconds)
    : m_error(std::move(error)), m_status(status), m_code(std::move(code)), m_message(std::move(message)),
      m_retryAfterSeconds(retryAfterSeconds)
{
    // Must come after the members are set, since toString() reads them. The bytes are kept in a
    // member so the pointer from what() lasts as long as the exception.
    m_what = toString().toUtf8();
}

QString TestPushException::text() const
{
    if (m_message && !m_message->trimmed().isEmpty())
        return m_message->trimmed();
    if (isTooSoon()) {
        if (m_retryAfterSeconds)
            return u"A test was just sent to this device. Try again in %1 s."_s.arg(*m_retryAfterSeconds);
        return u"A test was just sent to this device. Try again in a moment."_s;
    }
    // A missing carried error gives an empty text, not a crash.
    return m_error ? m_error->message() : QString();
}

QString TestPushException::toString() const
{
    // Status 429, code "too_soon", 30 seconds and no message give "TestPushException(429,
    // too_soon: A test was just sent to this device. Try again in 30 s.)".
    return u"TestPushException("_s + (m_status ? QString::number(*m_status) : u"null"_s) + u", "_s +
           m_code.value_or(u"-"_s) + u": "_s + text() + u')';
}

QString deviceCountLabel(int count)
{
    if (count <= 0)
        return u"None yet"_s;
    if (count == 1)
        return u"1 device"_s;
    return u"%1 devices"_s.arg(count);
}

} // namespace korvo

/*
 * Decodes the challenge endpoints' JSON into plain value types, and holds the small rules they
 * share: rung names, instants, step lines and which ids may go into a path. The fromJson functions
 * check the type of each nested value before descending, so a section of the wrong shape leaves
 * its fields at their defaults instead of throwing. StepUpChallenge hands its rungs to
 * StepUpRungs, and StepUpInfo uses parseStepUpUtc and stepUpStepLine for its expiry and steps.
 */
#include "features/stepup/data/stepupmodels.h"

#include "core/json/lenientjson.h"

#include <QJsonArray>
#include <QTimeZone>

#include <algorithm>

#include <cmath>
#include <limits>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// A number truncated toward zero and held in an int; none for anything else.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    const double t = std::trunc(d);
    // Just below 2^53, so every whole double in the range is exact and the cast to qint64 cannot
    // overflow.
    constexpr double limit = 9.0e15;
    return static_cast<qint64>(std::clamp(t, -limit, limit));
}

int clampToInt(qint64 n)
{
    return static_cast<int>(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QString stepUpRungWireName(StepUpRung rung)
{
    // No default case, so a compiler can warn when a new rung has no name here.
    switch (rung) {
    case StepUpRung::passkey:
        return u"passkey"_s;
    case StepUpRung::push:
        return u"push"_s;
    case StepUpRung::sms:
        return u"sms"_s;
    case StepUpRung::email:
        return u"email"_s;
    }
    return {};
}

QString toString(StepUpRung rung) { return u"StepUpRung."_s + stepUpRungWireName(rung); }

std::optional<StepUpRung> stepUpRungFromWire(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString name = value.toString();
    // Matches through stepUpRungWireName, which keeps the spellings in one place. The match is
    // exact and case-sensitive, and a new rung must also join this list or it will never be
    // recognised.
    for (StepUpRung rung : {StepUpRung::passkey, StepUpRung::push, StepUpRung::sms, StepUpRung::email}) {
        if (name == stepUpRungWireName(rung))
            return rung;
    }
    return std::nullopt;
}

StepUpApprovalDevice StepUpApprovalDevice::fromJson(const QJsonObject &json)
{
    return {jsonTextForm(json.value(u"label"_s))};
}

bool StepUpRungs::passkeyOffered() const
{
    if (!passkeyOptions)
        return false;
    // A missing allowCredentials does not limit which passkey may answer, so the rung stands. An
    // empty array names no credential, so it counts as not offered.
    const QJsonValue allowed = passkeyOptions->value(u"allowCredentials"_s);
    if (!allowed.isArray())
        return true;
    return !allowed.toArray().isEmpty();
}

// Each rung is read on its own, so a malformed one does not affect the others.
StepUpRungs StepUpRungs::fromJson(const QJsonObject &json)
{
    StepUpRungs rungs;
    const QJsonValue passkey = json.value(u"passkey"_s);
    if (passkey.isObject())
        rungs.passkeyOptions = jsonOptionalObject(passkey.toObject().value(u"options"_s));

    const QJsonValue push = json.value(u"push"_s);
    if (push.isObject()) {
        // The push object alone makes the offer; its device list may be missing or empty. Entries
        // that are not objects are skipped.
        rungs.pushOffered = true;
        const QJsonValue devices = push.toObject().value(u"devices"_s);
        if (devices.isArray()) {
            for (const QJsonValue &device : devices.toArray()) {
                if (device.isObject())
                    rungs.approvalDevices.append(StepUpApprovalDevice::fromJson(device.toObject()));
            }
        }
    }

    const QJsonValue sms = json.value(u"sms"_s);
    if (sms.isObject()) {
        const QJsonObject object = sms.toObject();
        // Unlike push and email, the presence of the sms object is not enough: its available flag
        // decides.
        rungs.smsAvailable = jsonIsTrue(object.value(u"available"_s));
        rungs.smsMasked = jsonOptionalText(object.value(u"masked"_s));
    }

    const QJsonValue email = json.value(u"email"_s);
    if (email.isObject()) {
        rungs.emailOffered = true;
        rungs.emailMasked = jsonOptionalText(email.toObject().value(u"masked"_s));
    }
    return rungs;
}

StepUpChallenge StepUpChallenge::fromJson(const QJsonObject &json)
{
    StepUpChallenge challenge;
    challenge.challengeId = jsonTextForm(json.value(u"challenge_id"_s));
    challenge.runId = jsonOptionalText(json.value(u"run_id"_s));
    const QJsonValue rungs = json.value(u"rungs"_s);
    if (rungs.isObject())
        challenge.rungs = StepUpRungs::fromJson(rungs.toObject());
    return challenge;
}

// A consumed challenge still counts as verified, so a read that comes after the verification was
// used does not look like a failure. Any status word outside these four leaves all three checks
// false.
bool StepUpInfo::isVerified() const { return status == u"verified"_s || status == u"consumed"_s; }
bool StepUpInfo::isDenied() const { return status == u"denied"_s; }
bool StepUpInfo::isExpired() const { return status == u"expired"_s; }

StepUpInfo StepUpInfo::fromJson(const QJsonObject &json)
{
    StepUpInfo info;
    info.status = jsonTextForm(json.value(u"status"_s));
    info.client = jsonOptionalText(json.value(u"client"_s));

    const QJsonValue command = json.value(u"command"_s);
    if (command.isObject()) {
        const QJsonObject object = command.toObject();
        info.label = jsonOptionalText(object.value(u"label"_s));
        info.description = jsonOptionalText(object.value(u"description"_s));
        const QJsonValue steps = object.value(u"steps"_s);
        if (steps.isArray()) {
            // Each step adds exactly one line, even an empty one, so the lines keep the positions
            // of the array.
            for (const QJsonValue &step : steps.toArray())
                info.steps.append(stepUpStepLine(step));
        }
    }

    const QJsonValue from = json.value(u"requested_from"_s);
    if (from.isObject()) {
        const QJsonObject object = from.toObject();
        info.deviceLabel = jsonOptionalText(object.value(u"device_label"_s));
        info.platform = jsonOptionalText(object.value(u"platform"_s));
        info.ipMasked = jsonOptionalText(object.value(u"ip_masked"_s));
    }

    info.expiresAt = parseStepUpUtc(json.value(u"expires_at"_s));

    // The options may sit in three places, tried in this order: passkey_options, passkey.options,
    // rungs.passkey.options. Only an absent or null passkey leads on to rungs; one of another
    // wrong type ends the search with no options.
    const QJsonValue topOptions = json.value(u"passkey_options"_s);
    if (topOptions.isObject()) {
        info.passkeyOptions = topOptions.toObject();
    } else {
        QJsonValue passkey = json.value(u"passkey"_s);
        if (passkey.isNull() || passkey.isUndefined()) {
            const QJsonValue rungs = json.value(u"rungs"_s);
            passkey = rungs.isObject() ? rungs.toObject().value(u"passkey"_s) : QJsonValue();
        }
        if (passkey.isObject())
            info.passkeyOptions = jsonOptionalObject(passkey.toObject().value(u"options"_s));
    }
    return info;
}

bool StepUpStatus::isVerified() const { return status == u"verified"_s || status == u"consumed"_s; }
bool StepUpStatus::isDenied() const { return status == u"denied"_s; }
bool StepUpStatus::isExpired() const { return status == u"expired"_s; }

StepUpStatus StepUpStatus::fromJson(const QJsonObject &json)
{
    // Filled by position, so the order must match the struct's fields.
    return {jsonTextForm(json.value(u"status"_s)), stepUpRungFromWire(json.value(u"verified_rung"_s)),
            jsonOptionalText(json.value(u"run_id"_s))};
}

// Stricter than StepUpInfo and StepUpStatus: in the answer to a submit, "consumed" does not count.
bool StepUpVerified::isVerified() const { return status == u"verified"_s; }

StepUpVerified StepUpVerified::fromJson(const QJsonObject &json)
{
    return {jsonTextForm(json.value(u"status"_s)), jsonOptionalText(json.value(u"run_id"_s))};
}

StepUpCodeSent StepUpCodeSent::fromJson(const QJsonObject &json)
{
    StepUpCodeSent sent;
    sent.sent = jsonIsTrue(json.value(u"sent"_s));
    sent.masked = jsonTextForm(json.value(u"masked"_s));
    // Without a usable number, resendAfter keeps the default from its declaration.
    if (const auto seconds = wholeNumber(json.value(u"resend_after_s"_s)))
        sent.resendAfter = std::chrono::seconds(*seconds);
    return sent;
}

StepUpPushSent StepUpPushSent::fromJson(const QJsonObject &json)
{
    // A missing or non-numeric count becomes 0, and 3.7 becomes 3.
    return {clampToInt(wholeNumber(json.value(u"sent"_s)).value_or(0))};
}

std::optional<QDateTime> parseStepUpUtc(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double seconds = value.toDouble();
        if (!std::isfinite(seconds))
            return std::nullopt;
        // Numbers are seconds since the epoch, and fractions survive to the millisecond: 1.5
        // becomes 1500.
        const double ms = std::round(seconds * 1000.0);
        // Beyond what QDateTime holds: no instant.
        constexpr double limit = 8.0e15;
        // Written as a negated comparison so that a product that overflowed to infinity, or a NaN,
        // is refused along with values that are too large.
        if (!(std::fabs(ms) <= limit))
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
    }
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!parsed.isValid())
            parsed = QDateTime::fromString(text, Qt::ISODate);
        if (!parsed.isValid())
            return std::nullopt;
        // An offset in the text is folded in: 12:00+02:00 becomes 10:00 UTC.
        return parsed.toUTC();
    }
    return std::nullopt;
}

QString stepUpStepLine(const QJsonValue &step)
{
    // A step that is not an object is shown in its plain text form.
    if (!step.isObject())
        return jsonTextForm(step);
    const QJsonObject object = step.toObject();
    const QString label = jsonTextForm(object.value(u"label"_s)).trimmed();
    const QString device = jsonTextForm(object.value(u"device_name"_s)).trimmed();
    const QString kind = jsonTextForm(object.value(u"kind"_s)).trimmed();
    const auto n = wholeNumber(object.value(u"n"_s));
    const QString mode = jsonTextForm(object.value(u"mode"_s)).trimmed().toUpper();

    QStringList whatParts;
    // Empty parts are dropped so that no stray spaces or separators appear. Label "Open", device
    // "Gate", kind "relay", n 2 and mode "on" give the what part "Gate relay 2", the tail "Gate
    // relay 2 → ON" and the line "Open — Gate relay 2 → ON". An n of 0 is still shown, because
    // only a missing number is empty.
    for (const QString &part : {device, kind, n ? QString::number(*n) : QString()}) {
        if (!part.isEmpty())
            whatParts.append(part);
    }
    const QString what = whatParts.join(u' ');
    QStringList tailParts;
    for (const QString &part : {what, mode}) {
        if (!part.isEmpty())
            tailParts.append(part);
    }
    const QString tail = tailParts.join(u" → "_s);

    // The dash appears only between two non-empty halves; with nothing usable in the step the
    // result is an empty string.
    if (label.isEmpty())
        return tail;
    if (tail.isEmpty())
        return label;
    return label + u" — "_s + tail;
}

bool isSafeStepUpId(const QString &id)
{
    // The dot is an allowed character, so "." and ".." need their own test: as path segments they
    // mean the current and the parent level and would change the address.
    if (id.isEmpty() || id.size() > 128 || id == u"."_s || id == u".."_s)
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        // These are the unreserved URL characters, which need no percent-encoding. The ranges are
        // spelled out because QChar's letter test would also accept letters outside ASCII.
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-'
            || u == u'_' || u == u'.' || u == u'~';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace korvo

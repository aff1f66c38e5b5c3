/*
 * Reads the security answers into value structs and maps wire strings to enums.
 * SecurityOverview::fromJson is the root: it passes nested objects and lists on to the smaller
 * types, some of which the client also uses directly for the answers to single writes. The readers
 * are static, keep no state and only copy out of the JSON, so they can be called in any order.
 */
#include "features/security/data/securitymodels.h"

#include "core/json/lenientjson.h"
#include "features/stepup/data/stepupmodels.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Gives the enumerator's name, not the wire value: goalertImport becomes
// "PhoneSource.goalertImport", while the wire says "goalert-import". The result cannot be fed back
// to phoneSourceFromWire.
QString toString(PhoneSource source)
{
    switch (source) {
    case PhoneSource::self:
        return u"PhoneSource.self"_s;
    case PhoneSource::manager:
        return u"PhoneSource.manager"_s;
    case PhoneSource::goalert:
        return u"PhoneSource.goalert"_s;
    case PhoneSource::goalertImport:
        return u"PhoneSource.goalertImport"_s;
    // Listed without a default label so that compilers which check switches can report an
    // enumerator added later. It shares the final return with values outside the enum.
    case PhoneSource::unknown:
        break;
    }
    return u"PhoneSource.unknown"_s;
}

QString toString(ApproverEnrolledVia via)
{
    switch (via) {
    case ApproverEnrolledVia::passkeySignIn:
        return u"ApproverEnrolledVia.passkeySignIn"_s;
    case ApproverEnrolledVia::command:
        return u"ApproverEnrolledVia.command"_s;
    case ApproverEnrolledVia::security:
        return u"ApproverEnrolledVia.security"_s;
    case ApproverEnrolledVia::passkeyAdded:
        return u"ApproverEnrolledVia.passkeyAdded"_s;
    // Same pattern as above: unknown leaves the switch and takes the final return.
    case ApproverEnrolledVia::unknown:
        break;
    }
    return u"ApproverEnrolledVia.unknown"_s;
}

PhoneSource phoneSourceFromWire(const QJsonValue &value)
{
    // toString() gives an empty string for a missing, null or non-string value, which matches no
    // case below and ends as unknown.
    const QString wire = value.toString();
    if (wire == u"self"_s)
        return PhoneSource::self;
    if (wire == u"manager"_s)
        return PhoneSource::manager;
    if (wire == u"goalert"_s)
        return PhoneSource::goalert;
    if (wire == u"goalert-import"_s)
        return PhoneSource::goalertImport;
    return PhoneSource::unknown;
}

ApproverEnrolledVia approverEnrolledViaFromWire(const QJsonValue &value)
{
    // The wire names differ from the enumerators in more than case: "passkey_signin" has one
    // underscore though the enumerator is passkeySignIn. A new value needs an entry here and in
    // toString.
    const QString wire = value.toString();
    if (wire == u"passkey_signin"_s)
        return ApproverEnrolledVia::passkeySignIn;
    if (wire == u"command"_s)
        return ApproverEnrolledVia::command;
    if (wire == u"security"_s)
        return ApproverEnrolledVia::security;
    if (wire == u"passkey_added"_s)
        return ApproverEnrolledVia::passkeyAdded;
    return ApproverEnrolledVia::unknown;
}

PasskeySummary PasskeySummary::fromJson(const QJsonObject &json)
{
    PasskeySummary passkey;
    passkey.id = jsonTextForm(json.value(u"id"_s));
    passkey.name = jsonTextForm(json.value(u"name"_s));
    passkey.createdAt = parseStepUpUtc(json.value(u"created_at"_s));
    passkey.lastUsedAt = parseStepUpUtc(json.value(u"last_used_at"_s));
    passkey.backedUp = jsonIsTrue(json.value(u"backed_up"_s));
    return passkey;
}

bool PhoneFactor::isCoolingOffAt(const QDateTime &now) const
{
    // The comparison is strict: with activeFrom at 10:00 the number is cooling off at 09:59 and no
    // longer at 10:00. False does not mean usable, since an unverified number and one without an
    // active-from time also give false.
    return verified && activeFrom && now < *activeFrom;
}

PhoneFactor PhoneFactor::fromJson(const QJsonObject &json)
{
    PhoneFactor phone;
    phone.masked = jsonTextForm(json.value(u"masked"_s));
    phone.verified = jsonIsTrue(json.value(u"verified"_s));
    phone.activeFrom = parseStepUpUtc(json.value(u"active_from"_s));
    phone.setBy = jsonOptionalText(json.value(u"set_by"_s));
    phone.source = phoneSourceFromWire(json.value(u"source"_s));
    // Only a real string counts here. "  north " is stored as "north", while blanks alone leave
    // the field unset, so a filled sourceClient is never empty.
    if (const QJsonValue client = json.value(u"source_client"_s); client.isString()) {
        const QString trimmed = client.toString().trimmed();
        if (!trimmed.isEmpty())
            phone.sourceClient = trimmed;
    }
    return phone;
}

ApprovalDeviceSummary ApprovalDeviceSummary::fromJson(const QJsonObject &json)
{
    ApprovalDeviceSummary device;
    device.deviceId = jsonTextForm(json.value(u"device_id"_s));
    device.label = jsonTextForm(json.value(u"label"_s));
    device.platform = jsonTextForm(json.value(u"platform"_s));
    device.enrolledAt = parseStepUpUtc(json.value(u"enrolled_at"_s));
    device.enrolledVia = approverEnrolledViaFromWire(json.value(u"enrolled_via"_s));
    // The backend's own verdict; it is not worked out here by comparing device ids.
    device.thisDevice = jsonIsTrue(json.value(u"this_device"_s));
    return device;
}

// Reads the same identity keys as an enrolled device, but a removal time in place of the enrolment
// details.
RemovedApprovalDevice RemovedApprovalDevice::fromJson(const QJsonObject &json)
{
    RemovedApprovalDevice device;
    device.deviceId = jsonTextForm(json.value(u"device_id"_s));
    device.label = jsonTextForm(json.value(u"label"_s));
    device.platform = jsonTextForm(json.value(u"platform"_s));
    device.removedAt = parseStepUpUtc(json.value(u"removed_at"_s));
    return device;
}

SecurityOverview SecurityOverview::fromJson(const QJsonObject &json)
{
    SecurityOverview overview;
    overview.passkeys = jsonObjectList<PasskeySummary>(json.value(u"passkeys"_s));
    // Without an object the phone stays unset, which keeps "no number on file" apart from a number
    // whose fields came back empty.
    if (const QJsonValue phone = json.value(u"phone"_s); phone.isObject())
        overview.phone = PhoneFactor::fromJson(phone.toObject());
    // Only the masked address is kept. No e-mail object and an empty mask both end as an empty
    // string, so the two cannot be told apart afterwards.
    if (const QJsonValue email = json.value(u"email"_s); email.isObject())
        overview.emailMasked = jsonTextForm(email.toObject().value(u"masked"_s));
    overview.approvalDevices = jsonObjectList<ApprovalDeviceSummary>(json.value(u"approval_devices"_s));
    overview.removedApprovalDevices = jsonObjectList<RemovedApprovalDevice>(json.value(u"removed_approval_devices"_s));
    overview.passkeyLoginEnabled = jsonIsTrue(json.value(u"passkey_login_enabled"_s));
    return overview;
}

PasskeyRegistrationOptions PasskeyRegistrationOptions::fromJson(const QJsonObject &json)
{
    PasskeyRegistrationOptions offer;
    offer.challengeId = jsonTextForm(json.value(u"challenge_id"_s));
    // Anything but an object leaves options empty even when a challenge id was read, so a filled
    // challengeId alone does not prove the offer complete.
    if (const QJsonValue options = json.value(u"options"_s); options.isObject())
        offer.options = options.toObject();
    return offer;
}

} // namespace korvo

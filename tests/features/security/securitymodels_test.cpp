// The readers of the security answers and the enums' wire values.
#include "features/security/data/securitymodels.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Text that does not parse gives an empty object, not a failure, so a slip in a literal looks like
// an answer with nothing in it.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Takes an offset in the text into account and gives the instant in UTC. Text that is not a date
// gives an invalid value.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

} // namespace

TEST(SecurityModels, AnEmptyOverviewHasNothing)
{
    // With every key missing, lists and texts are empty, flags are false and the phone has no
    // value, so callers must test it before use.
    const SecurityOverview overview = SecurityOverview::fromJson({});
    EXPECT_TRUE(overview.passkeys.isEmpty());
    EXPECT_FALSE(overview.phone);
    EXPECT_TRUE(overview.emailMasked.isEmpty());
    EXPECT_TRUE(overview.approvalDevices.isEmpty());
    EXPECT_TRUE(overview.removedApprovalDevices.isEmpty());
    EXPECT_FALSE(overview.passkeyLoginEnabled);
}

TEST(SecurityModels, AFullOverviewIsRead)
{
    // Mixes good entries with ones of the wrong type, times in several forms and padded text, so
    // that one answer exercises the lenient paths as well as the plain ones.
    const SecurityOverview overview = SecurityOverview::fromJson(json(R"({
        "passkeys": [{"id": "pk-1", "name": "Laptop", "created_at": "2024-03-01T10:00:00Z",
                      "last_used_at": 1709290800, "backed_up": true, "platform": "windows", "device_id": "d"},
                     "not an object", 7, {"id": 12}],
        "phone": {"masked": "+44 •••• 12", "verified": true, "active_from": "2024-03-02T00:00:00+01:00",
                  "set_by": "Mia", "source": "goalert-import", "source_client": "  plant-7 "},
        "email": {"masked": "a•••@example.com"},
        "approval_devices": [{"device_id": "dev-1", "label": "Pixel", "platform": "android",
                              "enrolled_at": "2024-02-01T08:00:00Z", "enrolled_via": "passkey_signin",
                              "this_device": true}, null],
        "removed_approval_devices": [{"device_id": "dev-2", "label": "Old", "platform": "ios",
                                      "removed_at": "2024-01-05T00:00:00Z"}],
        "passkey_login_enabled": true
    })"));

    // Four entries go in. The text and the number are dropped, while the object with only an id
    // stays, so one bad entry does not lose the rest of the list.
    ASSERT_EQ(overview.passkeys.size(), 2) << "entries that are not objects are skipped";
    const PasskeySummary &first = overview.passkeys.at(0);
    EXPECT_EQ(first.id, u"pk-1"_s);
    EXPECT_EQ(first.name, u"Laptop"_s);
    EXPECT_EQ(first.createdAt, utc("2024-03-01T10:00:00Z"));
    // A number is read as seconds since the epoch: 1709290800 is 11:00 UTC on 1 March 2024. The
    // creation time above came as ISO text.
    EXPECT_EQ(first.lastUsedAt, utc("2024-03-01T11:00:00Z"));
    EXPECT_TRUE(first.backedUp);
    EXPECT_EQ(overview.passkeys.at(1).id, u"12"_s) << "a text takes the text form of any value";
    EXPECT_TRUE(overview.passkeys.at(1).name.isEmpty());

    ASSERT_TRUE(overview.phone);
    EXPECT_EQ(overview.phone->masked, u"+44 •••• 12"_s);
    EXPECT_TRUE(overview.phone->verified);
    // Midnight at an offset of +01:00 is 23:00 UTC on the day before.
    EXPECT_EQ(overview.phone->activeFrom, utc("2024-03-01T23:00:00Z"));
    // Checked apart from the value, since two QDateTimes are equal when they name the same
    // instant, whatever their zones.
    EXPECT_EQ(overview.phone->activeFrom->timeSpec(), Qt::UTC);
    EXPECT_EQ(overview.phone->setBy, u"Mia"_s);
    EXPECT_EQ(overview.phone->source, PhoneSource::goalertImport);
    // The spaces around the wire value are trimmed.
    EXPECT_EQ(overview.phone->sourceClient, u"plant-7"_s);
    EXPECT_EQ(overview.emailMasked, u"a•••@example.com"_s);

    // The null beside the device is skipped, as in the passkey list.
    ASSERT_EQ(overview.approvalDevices.size(), 1);
    const ApprovalDeviceSummary &device = overview.approvalDevices.first();
    EXPECT_EQ(device.deviceId, u"dev-1"_s);
    EXPECT_EQ(device.label, u"Pixel"_s);
    EXPECT_EQ(device.platform, u"android"_s);
    EXPECT_EQ(device.enrolledAt, utc("2024-02-01T08:00:00Z"));
    EXPECT_EQ(device.enrolledVia, ApproverEnrolledVia::passkeySignIn);
    EXPECT_TRUE(device.thisDevice);

    ASSERT_EQ(overview.removedApprovalDevices.size(), 1);
    EXPECT_EQ(overview.removedApprovalDevices.first().deviceId, u"dev-2"_s);
    EXPECT_EQ(overview.removedApprovalDevices.first().removedAt, utc("2024-01-05T00:00:00Z"));
    EXPECT_TRUE(overview.passkeyLoginEnabled);
}

TEST(SecurityModels, FlagsAndOptionalsTakeOnlyTheirOwnJsonTypes)
{
    // Each value has a type its key does not take: an object for the list, texts for the two
    // objects and a text for the flag. Each reads as missing, and "true" in quotes does not switch
    // the login on.
    const SecurityOverview overview = SecurityOverview::fromJson(json(R"({
        "passkeys": {"id": "x"}, "phone": "+44", "email": "a@b.c", "passkey_login_enabled": "true"})"));
    EXPECT_TRUE(overview.passkeys.isEmpty());
    EXPECT_FALSE(overview.phone);
    EXPECT_TRUE(overview.emailMasked.isEmpty());
    EXPECT_FALSE(overview.passkeyLoginEnabled);

    // Here a number is not turned into text, unlike the passkey id 12 above: set_by stays without
    // a value. Blank text counts as missing too, so a caller that finds a value does not have to
    // deal with one made only of spaces.
    const PhoneFactor phone = PhoneFactor::fromJson(
        json(R"({"verified": 1, "set_by": 5, "source_client": "   ", "active_from": "  "})"));
    EXPECT_FALSE(phone.verified);
    EXPECT_FALSE(phone.setBy);
    EXPECT_FALSE(phone.sourceClient);
    EXPECT_FALSE(phone.activeFrom);
    EXPECT_FALSE(PhoneFactor::fromJson(json(R"({"source_client": null})")).sourceClient);
}

TEST(SecurityModels, EnumsReadTheirExactWireValues)
{
    // The match is exact, in case and in punctuation: "Manager" and "goalert_import" are unknown.
    // So are null and a number, which means that a value this build does not know never stops the
    // reading.
    const QList<std::pair<QJsonValue, PhoneSource>> sources{
        {u"self"_s, PhoneSource::self},       {u"manager"_s, PhoneSource::manager},
        {u"goalert"_s, PhoneSource::goalert}, {u"goalert-import"_s, PhoneSource::goalertImport},
        {u"Manager"_s, PhoneSource::unknown}, {u"goalert_import"_s, PhoneSource::unknown},
        {QJsonValue(), PhoneSource::unknown}, {QJsonValue(3), PhoneSource::unknown},
    };
    for (const auto &[wire, source] : sources)
        EXPECT_EQ(phoneSourceFromWire(wire), source) << wire.toString().toStdString();

    // The wire value is "passkey_signin", in two words, although the enumerator is written
    // passkeySignIn. The spelling with the extra underscore must stay unknown.
    const QList<std::pair<QJsonValue, ApproverEnrolledVia>> vias{
        {u"passkey_signin"_s, ApproverEnrolledVia::passkeySignIn},
        {u"command"_s, ApproverEnrolledVia::command},
        {u"security"_s, ApproverEnrolledVia::security},
        {u"passkey_added"_s, ApproverEnrolledVia::passkeyAdded},
        {u"passkey_sign_in"_s, ApproverEnrolledVia::unknown},
        {QJsonValue(), ApproverEnrolledVia::unknown},
    };
    for (const auto &[wire, via] : vias)
        EXPECT_EQ(approverEnrolledViaFromWire(wire), via) << wire.toString().toStdString();

    // toString() gives the enumerator's name with its type, not the wire value:
    // "PhoneSource.goalertImport", where the wire has "goalert-import". It cannot be fed back to
    // the readers above.
    EXPECT_EQ(toString(PhoneSource::goalertImport), u"PhoneSource.goalertImport"_s);
    EXPECT_EQ(toString(PhoneSource::self), u"PhoneSource.self"_s);
    EXPECT_EQ(toString(ApproverEnrolledVia::passkeySignIn), u"ApproverEnrolledVia.passkeySignIn"_s);
    EXPECT_EQ(toString(ApproverEnrolledVia::unknown), u"ApproverEnrolledVia.unknown"_s);
}

TEST(SecurityModels, RegistrationOptionsDefaultToEmpty)
{
    EXPECT_EQ(PasskeyRegistrationOptions::fromJson({}), PasskeyRegistrationOptions());
    // Null does not become a text, and an array does not pass for the options object, so both
    // fields keep their defaults.
    EXPECT_EQ(PasskeyRegistrationOptions::fromJson(json(R"({"challenge_id": null, "options": [1]})")),
              PasskeyRegistrationOptions());
    const auto offer = PasskeyRegistrationOptions::fromJson(
        json(R"({"challenge_id": 42, "options": {"rp": {"id": "example.com"}}})"));
    // The number 42 becomes the text "42", the same leniency as for a passkey id.
    EXPECT_EQ(offer.challengeId, u"42"_s);
    // The options are kept as nested JSON, so members below the top level can still be reached.
    EXPECT_EQ(offer.options.value(u"rp"_s).toObject().value(u"id"_s).toString(), u"example.com"_s);
}

TEST(SecurityModels, APhoneCoolsOffOnlyWhenVerifiedAndBeforeItsActiveTime)
{
    const QDateTime from = utc("2024-03-02T00:00:00Z");
    PhoneFactor phone;
    phone.verified = true;
    phone.activeFrom = from;
    // One millisecond before the active time the phone is still cooling off; at that very instant
    // it no longer is.
    EXPECT_TRUE(phone.isCoolingOffAt(from.addMSecs(-1)));
    EXPECT_FALSE(phone.isCoolingOffAt(from)) << "strictly before";
    EXPECT_FALSE(phone.isCoolingOffAt(from.addSecs(60)));
    // The same instant in another zone.
    EXPECT_TRUE(phone.isCoolingOffAt(from.addSecs(-60).toTimeZone(QTimeZone(3600))));
    // The time is still ahead here, so only the missing verification can turn the answer to false.
    phone.verified = false;
    EXPECT_FALSE(phone.isCoolingOffAt(from.addSecs(-60)));
    phone.verified = true;
    // Verified but with no active time, there is nothing to wait for, and the empty optional must
    // not be read as a date.
    phone.activeFrom.reset();
    EXPECT_FALSE(phone.isCoolingOffAt(from.addSecs(-60)));
}

/*
 * Turns one user's stored settings into the JSON the client reads, and builds the demo user.
 * overviewJson() collects the toJson() results of the separate records, and each time in them
 * passes through fakeUtc(). Optional values that are unset are left out of the JSON and not
 * written as null.
 */
#include "security/fakesecurityuser.h"

#include <QJsonArray>
#include <QRandomGenerator>

namespace korvo::testing {
using namespace Qt::StringLiterals;

QString fakeUtc(const QDateTime &time)
{
    // The conversion to UTC comes first because Qt adds the "Z" only to UTC times; Qt::ISODate
    // drops the milliseconds.
    return time.toUTC().toString(Qt::ISODate);
}

QString fakeSecureId(const QString &prefix)
{
    // 16 bytes fill exactly four 32-bit words and encode to 24 base64 characters, two of them
    // padding, which leaves 22. The size must stay a multiple of four, or the last bytes would
    // remain uninitialized.
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return prefix + QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString maskEmail(const QString &email)
{
    const qsizetype at = email.indexOf(u'@');
    // Covers both a missing "@" (-1) and one at the very start (0); neither has a first letter to
    // show.
    if (at <= 0)
        return u"•••"_s;
    return email.left(1) + u"•••"_s + email.mid(at);
}

QJsonObject FakePasskey::toJson() const
{
    QJsonObject json{{u"id"_s, id}, {u"name"_s, name}, {u"created_at"_s, fakeUtc(createdAt)}, {u"backed_up"_s, backedUp}};
    if (lastUsedAt)
        json.insert(u"last_used_at"_s, fakeUtc(*lastUsedAt));
    return json;
}

QJsonObject FakePhone::toJson() const
{
    QJsonObject json{{u"masked"_s, masked}, {u"verified"_s, verified}, {u"source"_s, source}};
    if (activeFrom)
        json.insert(u"active_from"_s, fakeUtc(*activeFrom));
    if (setBy)
        json.insert(u"set_by"_s, *setBy);
    if (sourceClient)
        json.insert(u"source_client"_s, *sourceClient);
    return json;
}

bool FakePhone::usableAt(const QDateTime &now) const
{
    // The active-from moment itself already counts as usable; without one, being verified is
    // enough.
    return verified && (!activeFrom || *activeFrom <= now);
}

QJsonObject FakeApprover::toJson(const QString &callerDeviceId) const
{
    // An empty caller id marks no record as this device.
    return {
        {u"device_id"_s, deviceId},
        {u"label"_s, label},
        {u"platform"_s, platform},
        {u"enrolled_at"_s, fakeUtc(enrolledAt)},
        {u"enrolled_via"_s, enrolledVia},
        {u"this_device"_s, !callerDeviceId.isEmpty() && deviceId == callerDeviceId},
    };
}

QJsonObject FakeRemovedApprover::toJson() const
{
    return {{u"device_id"_s, deviceId}, {u"label"_s, label}, {u"platform"_s, platform},
            {u"removed_at"_s, fakeUtc(removedAt)}};
}

QJsonObject FakeSecurityUser::overviewJson(const QString &callerDeviceId) const
{
    QJsonArray keys;
    for (const FakePasskey &passkey : passkeys)
        keys.append(passkey.toJson());
    QJsonArray devices;
    for (const FakeApprover &device : approvers)
        devices.append(device.toJson(callerDeviceId));
    QJsonArray removed;
    for (const FakeRemovedApprover &device : removedApprovers)
        removed.append(device.toJson());
    QJsonObject json{
        {u"passkeys"_s, keys},
        {u"email"_s, QJsonObject{{u"masked"_s, emailMasked}}},
        {u"approval_devices"_s, devices},
        {u"removed_approval_devices"_s, removed},
        {u"passkey_login_enabled"_s, passkeyLoginEnabled},
    };
    if (phone)
        json.insert(u"phone"_s, phone->toJson());
    return json;
}

FakeSecurityUser FakeSecurityUser::demo(const QString &siteSlug, const QString &emailMasked, const QDateTime &now)
{
    const auto daysAgo = [&now](int days) { return now.addDays(-days); };
    FakeSecurityUser user;
    user.userId = fakeSecureId(u"usr_"_s);
    user.emailMasked = emailMasked;
    // The values follow the field order of FakePasskey: created, last used, backed up. Swapping
    // the two time fields there would silently swap these times.
    user.passkeys = {
        {fakeSecureId(u"pk_"_s), u"Work laptop"_s, daysAgo(62), now.addSecs(-2 * 3600), true},
        {fakeSecureId(u"pk_"_s), u"Control room PC"_s, daysAgo(20), daysAgo(3), false},
    };
    // Verified and active for 40 days, so usableAt(now) holds and texted codes are offered.
    user.phone = FakePhone{u"+44 •••• ••• 321"_s, true, daysAgo(40), std::nullopt, u"goalert"_s, siteSlug};
    user.approvers = {
        {u"dev_this_pc"_s, u"Work laptop"_s, u"windows"_s, daysAgo(62), u"passkey_signin"_s, true},
        {u"dev_pixel8"_s, u"Pixel 8"_s, u"android"_s, daysAgo(14), u"command"_s, false},
    };
    user.removedApprovers = {{u"dev_old_ipad"_s, u"Old iPad"_s, u"ios"_s, daysAgo(31)}};
    user.passkeyLoginEnabled = false;
    return user;
}

} // namespace korvo::testing

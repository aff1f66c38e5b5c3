/*
 * Translates between push data, launch arguments and navigation targets. A launch argument is
 * parsed into pairs; if they hold a payload, its JSON names the location, otherwise they go
 * through pushRouteFromData, as the data of a foreground message does. Unreadable pieces are
 * skipped and unusable targets become nullopt, while pushDataPairs throws on a value that is not
 * text. Ids and locations come from outside the app, so the ones that could lead to another route
 * are checked before a RouteKey is built.
 */
#include "core/push/pushrouting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Gives 0 to 15, or -1 for any other character, which percentDecode takes as a broken escape.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Strict: a "%" without two hex digits, a raw character outside ASCII or
// bytes that are not UTF-8 give nothing. "+" stays "+".
std::optional<QString> percentDecode(const QString &raw)
{
    // Bytes are gathered first and decoded together, because one character can span several
    // escapes: "%C3%A9" is two bytes but one letter.
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c.unicode() > 0x7f)
            return std::nullopt;
        if (c != u'%') {
            bytes.append(char(c.unicode()));
            continue;
        }
        // In "a%4" the "%" is at 1, and 1 + 2 reaches the size 3, so the second digit is missing.
        if (i + 2 >= raw.size())
            return std::nullopt;
        const int high = hexValue(raw.at(i + 1));
        const int low = hexValue(raw.at(i + 2));
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%3B" gives 3 * 16 + 11 = 59, the semicolon.
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    // Stateless makes a sequence cut off at the end an error instead of holding it for a next
    // call. The conversion to QString runs the decoder, so hasError() must come after it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// The pointer leads into pairs and is valid only while that list lives unchanged.
const QString *find(const LaunchPairs &pairs, QStringView key)
{
    for (const auto &[k, v] : pairs) {
        if (k == key)
            return &v;
    }
    return nullptr;
}

// The value trimmed; absent reads as empty.
QString trimmedValue(const LaunchPairs &data, QStringView key)
{
    const QString *value = find(data, key);
    return value ? value->trimmed() : QString();
}

// All but A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX of the UTF-8 bytes.
QString componentEncoded(const QString &value)
{
    // QUrl itself keeps letters, digits and - . _ ~, and the list adds the other five. ";" "=" and
    // "%" get encoded, so the parser can split on the raw signs.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!*'()"));
}

// Lets no slash, dot or percent sign through. An empty uid would pass, so the caller tests for
// that first.
bool isDashboardUid(const QString &uid)
{
    return std::all_of(uid.begin(), uid.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
            || u == u'-';
    });
}

} // namespace

// One value of another type, such as a number, fails the whole message. The map yields unique keys
// in sorted order, and so do the pairs.
LaunchPairs pushDataPairs(const QVariantMap &data)
{
    LaunchPairs pairs;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!it.value().isValid() || it.value().isNull())
            continue; // absent
        if (it.value().typeId() != QMetaType::QString)
            throw std::invalid_argument("push data value is not text: " + it.key().toStdString());
        pairs.append({it.key(), it.value().toString()});
    }
    return pairs;
}

// An alert needs both ids: clientId "7" and alertId "42" give "7:42", and with either one blank
// there is no tag.
std::optional<QString> pushNotificationTag(const LaunchPairs &data)
{
    if (trimmedValue(data, u"type") == u"test")
        return u"test"_s;
    const QString clientId = trimmedValue(data, u"clientId");
    const QString alertId = trimmedValue(data, u"alertId");
    if (!clientId.isEmpty() && !alertId.isEmpty())
        return clientId + u':' + alertId;
    return std::nullopt;
}

// Only values are encoded, so keys must not contain ";" or "=". The pair payload and "a;b" becomes
// "payload=a%3Bb", which parseLaunchArgument turns back into "a;b".
QString encodeLaunchArgument(const LaunchPairs &pairs)
{
    QStringList pieces;
    pieces.reserve(pairs.size());
    for (const auto &[key, value] : pairs)
        pieces.append(key + u'=' + componentEncoded(value));
    return pieces.join(u';');
}

QString encodeAppLinkTarget(const std::optional<QString> &clientId, const QString &location)
{
    QJsonObject object;
    // An absent client is written as null, which decodeAppLinkTarget reads back as no client.
    object.insert(u"c"_s, clientId ? QJsonValue(*clientId) : QJsonValue(QJsonValue::Null));
    object.insert(u"l"_s, location);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A repeated key keeps its first place but takes the last readable value: "a=1;b=2;a=3" gives a as
// 3, then b as 2.
LaunchPairs parseLaunchArgument(const QString &argument)
{
    LaunchPairs pairs;
    for (const QString &piece : argument.split(u';')) {
        const qsizetype equals = piece.indexOf(u'=');
        // Covers a missing "=" (-1) and an empty key (0). Only the first "=" divides, so "k=a=b"
        // has the value "a=b".
        if (equals < 1)
            continue;
        const QString key = piece.left(equals).trimmed();
        if (key.isEmpty())
            continue;
        std::optional<QString> value = percentDecode(piece.mid(equals + 1));
        if (!value)
            continue;
        auto existing = std::find_if(pairs.begin(), pairs.end(), [&](const auto &pair) { return pair.first == key; });
        if (existing != pairs.end())
            existing->second = std::move(*value);
        else
            pairs.append({key, std::move(*value)});
    }
    return pairs;
}

bool isLocalToastLaunch(const QString &argument)
{
    // The parsed list is a temporary that lasts to the end of this expression, so the pointer is
    // only compared, not kept.
    return find(parseLaunchArgument(argument), u"payload") != nullptr;
}

std::optional<QString> localToastPayload(const QString &argument)
{
    const LaunchPairs pairs = parseLaunchArgument(argument);
    if (const QString *payload = find(pairs, u"payload"))
        return *payload;
    return std::nullopt;
}

std::optional<NavigationTarget> launchTarget(const QString &argument)
{
    const LaunchPairs pairs = parseLaunchArgument(argument);
    if (pairs.isEmpty())
        return std::nullopt;
    // A payload settles the outcome: if its JSON is refused, the other pairs are not tried.
    if (const QString *payload = find(pairs, u"payload"))
        return decodeAppLinkTarget(*payload);
    return pushRouteFromData(pairs);
}

std::optional<NavigationTarget> decodeAppLinkTarget(const QString &payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
    // Covers broken JSON too, which parses to a null document.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue location = object.value(u"l"_s);
    // Only a path of this app: "7" or "//host/..." would be read relative to
    // something else, or as another host.
    const QString path = location.toString();
    if (!location.isString() || !path.startsWith(u'/') || path.startsWith(u"//"_s) || path.contains(u'\\'))
        return std::nullopt;
    const QJsonValue site = object.value(u"c"_s);
    std::optional<QString> clientId;
    // Null, an empty string or another type means no client; the target itself still stands.
    if (site.isString() && !site.toString().isEmpty())
        clientId = site.toString();
    return NavigationTarget{clientId, RouteKey::appLocation(location.toString())};
}

// The order of the checks is the priority: a client with a dashboard uid wins over the type, so an
// alert push carrying both opens the dashboard, not the alert list.
std::optional<NavigationTarget> pushRouteFromData(const LaunchPairs &data)
{
    std::optional<QString> clientId;
    if (QString site = trimmedValue(data, u"clientId"); !site.isEmpty())
        clientId = std::move(site);
    // Presence decides, not content: a blank dashboardUID still hides uid, and the type then
    // chooses the route.
    const QString uid = find(data, u"dashboardUID") ? trimmedValue(data, u"dashboardUID") : trimmedValue(data, u"uid");
    if (clientId && !uid.isEmpty()) {
        // The uid becomes one route segment as it is: anything outside the
        // uid alphabet could reach another route once routing places it.
        if (!isDashboardUid(uid))
            return std::nullopt;
        return NavigationTarget{clientId, RouteKey::dashboard(uid)};
    }

    const QString type = trimmedValue(data, u"type");
    if (type == u"stepup_approval") {
        const QString challengeId = trimmedValue(data, u"challengeId");
        // A dot segment would name another route once routing places it.
        if (challengeId.isEmpty() || challengeId == u"."_s || challengeId == u".."_s)
            return std::nullopt;
        // Carries no client, even when the data names one.
        return NavigationTarget{std::nullopt, RouteKey::approval(challengeId)};
    }
    if (type == u"command_result") {
        const QString runId = trimmedValue(data, u"runId");
        return NavigationTarget{clientId, RouteKey::commandCenter(runId)};
    }
    if (type == u"test")
        return NavigationTarget{std::nullopt, RouteKey::notificationSettings()};

    const QString alertId = trimmedValue(data, u"alertId");
    // Either sign is enough: alertId "42" without a type opens the list for 42, and type "alert"
    // without an id opens it with an empty one.
    if (type != u"alert" && type != u"alert_status" && alertId.isEmpty())
        return std::nullopt;
    return NavigationTarget{clientId, RouteKey::alertList(alertId)};
}

} // namespace korvo

/*
 * Serves each user's alarm contact setup under "/me/notify/" on the dev server and keeps it all in
 * memory. A request that NotifyPathRule matches is checked for caller, site, role and body in the
 * route handler, then State::handle picks the work from the remaining path segments and the verb.
 * A setup is built from demo data the first time a user reaches a site, and later requests change
 * that same entry. A method the user adds starts unverified, turns silent once its code is
 * confirmed and goes live when it gets delays, so verify must come before rules. Push is only a
 * flag on the setup, turned into a method object for answers.
 */
#include "notifyroutes.h"

#include "demopeople.h"
#include "demosite.h"
#include "identityserver.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QHttpServerRouterRule>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

// Seconds counted from when a code is made, not from when it was last sent: resending a living
// code keeps its expiry.
constexpr qint64 codeLifeS = 600;
constexpr qint64 cooldownS = 60;
constexpr int verifyAttempts = 3;
// Compared with the size of Setup::methods, so the pager takes a place and push does not. A
// north-basin user starts with 3 of 6, a user elsewhere with 2.
constexpr int methodsPerUser = 6;
// Counts different delays: repeats are dropped before the limit is checked.
constexpr int rulesPerUser = 4;
constexpr int maxDelayMinutes = 60;
// The closing slash makes the text after the prefix start with the site, and keeps a bare
// "/me/notify" from matching.
const QString pathPrefix = u"/me/notify/"_s;

// A code that was sent and is not used up. It is dropped when it is confirmed, when verify finds
// it expired, or on the last wrong try.
struct PendingCode {
    QString code;
    QDateTime expiresAt;
    // Goes down with each wrong try. A resend of the same code does not fill it up again.
    int attemptsLeft = verifyAttempts;
};

struct DemoMethod {
    QString id;
    QString channel;
    QString label;
    QString display;
    QString state; // live, unverified, silent, stopped
    // The site owns the method: DELETE, rules and PATCH all answer 403 for it.
    bool managed = false;
    bool statusUpdates = false;
    bool statusUpdatesLocked = false;
    // Minutes after which the method fires. The rules request keeps this sorted, without repeats
    // and within 0 to maxDelayMinutes.
    QList<int> firesAfterMinutes;
    // Set by each send. While it lies in the future, resend is refused.
    std::optional<QDateTime> cooldownEndsAt;
    // Empty until a first code is sent, and again once that code is used up. It stays out of
    // methodJson, so answers never show it.
    std::optional<PendingCode> code;
};

struct Setup {
    bool pushEnabled = false;
    QList<DemoMethod> methods; // the push method is kept apart
};

struct Failure {
    Status status;
    QString code;
    QString message;
    // Further fields for the "detail" object, such as attemptsRemaining or retryAfter.
    QJsonObject extra;
};

// Converts to UTC before formatting, because the "Z" is fixed text that would be wrong for a local
// time. Fractions of a second are cut.
QString isoUtc(const QDateTime &time)
{
    return time.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_s);
}

QHttpServerResponse fail(const Failure &failure)
{
    // Starts from the extra fields, so that "code" and "message" win if a key appears twice.
    QJsonObject detail = failure.extra;
    detail.insert(u"code"_s, failure.code);
    detail.insert(u"message"_s, failure.message);
    return QHttpServerResponse(QJsonObject{{u"detail"_s, detail}}, failure.status);
}

QHttpServerResponse fail(Status status, const QString &code, const QString &message)
{
    return fail(Failure{status, code, message, {}});
}

QJsonObject methodJson(const DemoMethod &method)
{
    QJsonArray fires;
    for (const int m : method.firesAfterMinutes)
        fires.append(m);
    // cooldownEndsAt is always present and is JSON null before the first send, so clients can rely
    // on the key.
    return {{u"id"_s, method.id},
            {u"channel"_s, method.channel},
            {u"label"_s, method.label},
            {u"display"_s, method.display},
            {u"state"_s, method.state},
            {u"managed"_s, method.managed},
            {u"statusUpdates"_s, method.statusUpdates},
            {u"statusUpdatesLocked"_s, method.statusUpdatesLocked},
            {u"firesAfterMinutes"_s, fires},
            {u"cooldownEndsAt"_s, method.cooldownEndsAt ? QJsonValue(isoUtc(*method.cooldownEndsAt)) : QJsonValue()}};
}

// Builds the push entry afresh from the flag. It is live with one immediate delay or stopped with
// none, and so never disagrees with pushEnabled.
DemoMethod pushMethod(bool on)
{
    DemoMethod push;
    push.id = u"push"_s;
    push.channel = u"push"_s;
    push.label = u"Fernlo app"_s;
    push.display = u"Push to your devices"_s;
    push.state = on ? u"live"_s : u"stopped"_s;
    push.firesAfterMinutes = on ? QList<int>{0} : QList<int>{};
    return push;
}

QJsonObject channelJson(const QString &channel, bool available, const QString &label,
                        const QJsonObject &input = {})
{
    // The channel's own input fields go in first and the four common ones after, so the common
    // ones win on a shared key.
    QJsonObject out = input;
    out.insert(u"channel"_s, channel);
    out.insert(u"available"_s, available);
    out.insert(u"label"_s, label);
    out.insert(u"supportsValidation"_s, available);
    return out;
}

// Lists what a client may offer, and also what addMethod accepts: a channel can be added only if
// it is available and has a "fieldId". The pager is missing here, so users cannot add one.
QJsonArray siteChannels(const QString &site)
{
    QJsonArray channels;
    channels.append(channelJson(u"sms"_s, true, u"Text message"_s,
                                {{u"fieldId"_s, u"phone"_s},
                                 {u"inputType"_s, u"tel"_s},
                                 {u"prefix"_s, u"+"_s},
                                 {u"hint"_s, u"A mobile number with its country code."_s},
                                 {u"placeholder"_s, u"44 7700 900123"_s},
                                 {u"disclaimer"_s, u"Standard message rates may apply."_s}}));
    channels.append(channelJson(u"email"_s, true, u"E-mail"_s,
                                {{u"fieldId"_s, u"email"_s},
                                 {u"inputType"_s, u"email"_s},
                                 {u"hint"_s, u"Alarms are mailed from alarms@fernlo.example."_s},
                                 {u"placeholder"_s, u"name@example.com"_s}}));
    if (site == QLatin1String(northBasin)) {
        channels.append(channelJson(u"voice"_s, false, u"Voice call"_s,
                                    {{u"hint"_s, u"Voice calls are not set up for this site."_s}}));
    } else {
        channels.append(channelJson(u"slack"_s, false, u"Slack"_s,
                                    {{u"hint"_s, u"Ask your site admin to connect Slack."_s}}));
    }
    return channels;
}

// Gives a new user one method in each interesting state: a live mobile, an unverified e-mail and,
// at north-basin, a managed pager. The ids contain letters after "m_", so they cannot clash with
// the numbered ids from addMethod.
Setup demoSetup(const QString &site, const QString &email)
{
    Setup setup;
    setup.pushEnabled = site == QLatin1String(northBasin);
    DemoMethod sms;
    sms.id = site == QLatin1String(northBasin) ? u"m_nb_sms"_s : u"m_sw_sms"_s;
    sms.channel = u"sms"_s;
    sms.label = u"Mobile"_s;
    sms.display = u"+44 7700 900123"_s;
    sms.state = u"live"_s;
    sms.statusUpdates = true;
    sms.firesAfterMinutes = {0, 15};
    setup.methods.append(sms);
    DemoMethod mail;
    mail.id = site == QLatin1String(northBasin) ? u"m_nb_email"_s : u"m_sw_email"_s;
    mail.channel = u"email"_s;
    mail.label = u"Work e-mail"_s;
    mail.display = email;
    // No code is attached, so verify answers "no_code" until the user asks for one with resend.
    mail.state = u"unverified"_s;
    setup.methods.append(mail);
    if (site == QLatin1String(northBasin)) {
        DemoMethod pager;
        pager.id = u"m_nb_pager"_s;
        pager.channel = u"pager"_s;
        pager.label = u"Control room pager"_s;
        pager.display = u"Pager 4417"_s;
        pager.state = u"live"_s;
        pager.managed = true;
        pager.statusUpdates = true;
        pager.statusUpdatesLocked = true;
        pager.firesAfterMinutes = {5};
        setup.methods.append(pager);
    }
    return setup;
}

bool mayUse(const QJsonObject &claims, const QString &site)
{
    // The flag must be JSON true; a text "true" does not count. For other callers it is enough
    // that the site is a key in fl_roles, whatever the role.
    return claims.value(u"fl_super_admin"_s) == QJsonValue(true) || claims.value(u"fl_roles"_s).toObject().contains(site);
}

// Tells whether alarms would reach the user through this method. A state of live without delays
// does not count.
bool routes(const DemoMethod &method)
{
    return method.state == u"live"_s && !method.firesAfterMinutes.isEmpty();
}

// The path's segments after the prefix, each decoded; none when the path is
// not the notify area's.
std::optional<QStringList> notifySegments(const QString &encodedPath)
{
    if (!encodedPath.startsWith(pathPrefix))
        return std::nullopt;
    QStringList segments;
    // Splits while the path is still encoded and decodes each part after that, so an encoded slash
    // (%2F) stays inside its segment. "/me/notify/north-basin/methods/m_1/verify" gives
    // north-basin, methods, m_1, verify.
    for (const QString &raw : encodedPath.mid(pathPrefix.size()).split(u'/'))
        segments.append(QUrl::fromPercentEncoding(raw.toUtf8()));
    // Splitting an empty text still gives one empty segment, so a path that ends at the prefix is
    // caught by the second test.
    if (segments.isEmpty() || segments.first().isEmpty())
        return std::nullopt;
    return segments;
}

// Matches by prefix instead of by a route pattern, since the number of segments varies. The "/"
// handed to the base class does not decide the match, because matches() is replaced, and neither
// does the verb: State has to check it for each path.
class NotifyPathRule final : public QHttpServerRouterRule {
public:
    explicit NotifyPathRule(RouterHandler handler)
        : QHttpServerRouterRule(u"/"_s, std::move(handler))
    {
    }

protected:
    bool matches(const QHttpServerRequest &request, QRegularExpressionMatch *) const override
    {
        return notifySegments(request.url().path(QUrl::FullyEncoded)).has_value();
    }
};

QString newCode()
{
    // Draws from 0 to 999999 and pads to six digits, so 42 becomes "000042". Verify pads in the
    // same way.
    return QString::number(QRandomGenerator::system()->bounded(1000000)).rightJustified(6, u'0');
}

// Returns the value in the form it is stored and shown, or nothing if it is malformed. Channels
// other than sms are checked as e-mail, which fits because addMethod lets only sms and email
// through.
std::optional<QString> validValue(const QString &channel, const QString &value)
{
    const QString trimmed = value.trimmed();
    if (channel == u"sms"_s) {
        static const QRegularExpression phone(u"^\\+?[0-9 ]{7,20}$"_s);
        QString digits = trimmed;
        digits.remove(u' ');
        // Spaces count towards the pattern's length but not towards the 7 to 15 digits. The second
        // test also removes the plus, so the third relies on running after it. "44 7700 900123"
        // has 12 digits and is returned as "+44 7700 900123".
        if (!phone.match(trimmed).hasMatch() || digits.remove(u'+').size() < 7 || digits.size() > 15)
            return std::nullopt;
        return trimmed.startsWith(u'+') ? trimmed : u"+"_s + trimmed;
    }
    static const QRegularExpression mail(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    if (!mail.match(trimmed).hasMatch() || trimmed.size() > 254)
        return std::nullopt;
    return trimmed;
}

} // namespace

// Everything the routes share. The constructor fills it as an aggregate, so the order of the
// fields matters there.
struct NotifyRoutes::State {
    IdentityServer &identity;
    LinePrinter print;
    Now now;
    std::map<std::pair<QString, QString>, Setup> setups; // by (lower-cased e-mail, site)
    // One counter for all users and sites; ids are not reused after a delete.
    quint64 nextId = 1;

    // Finds or creates the setup. The reference stays valid while other users are added, since a
    // std::map does not move its entries.
    Setup &setupOf(const QString &email, const QString &site)
    {
        // Trimmed and lower-cased so that differently typed forms of an address share one setup.
        // pendingCode builds the same key and must stay in step.
        const auto key = std::make_pair(email.trimmed().toLower(), site);
        auto it = setups.find(key);
        if (it == setups.end())
            it = setups.emplace(key, demoSetup(site, email.trimmed().toLower())).first;
        return it->second;
    }

    // Makes a code if needed, restarts the cooldown and prints the code. The caller checks the
    // cooldown beforehand; nothing here refuses.
    void sendCode(const QString &site, DemoMethod &method, bool fresh)
    {
        const QDateTime at = now();
        // A code that is still alive is sent again with its old expiry and remaining tries. Sent
        // at 0 s and resent at 90 s, it still ends at 600 s; a resend at 600 s makes a new one.
        if (fresh || !method.code || method.code->expiresAt <= at)
            method.code = PendingCode{newCode(), at.addSecs(codeLifeS), verifyAttempts};
        method.cooldownEndsAt = at.addSecs(cooldownS);
        if (print)
            print(u"notify code for %1 %2: %3"_s.arg(site, method.display, method.code->code));
    }

    QJsonObject answer(const QString &site, const Setup &setup) const
    {
        QJsonArray methods;
        // The user is reachable if push is on or at least one method is live with a delay.
        bool reachable = setup.pushEnabled;
        for (const DemoMethod &method : setup.methods) {
            methods.append(methodJson(method));
            reachable = reachable || routes(method);
        }
        // Push comes last and is added here because Setup::methods does not hold it.
        methods.append(methodJson(pushMethod(setup.pushEnabled)));
        return {{u"clientId"_s, site},
                {u"unknown"_s, false},
                {u"asOf"_s, now().toSecsSinceEpoch()},
                {u"linked"_s, true},
                {u"reachable"_s, reachable},
                {u"pushEnabled"_s, setup.pushEnabled},
                {u"channels"_s, siteChannels(site)},
                {u"methods"_s, methods},
                {u"limits"_s, QJsonObject{{u"methodsPerUser"_s, methodsPerUser},
                                          {u"rulesPerUser"_s, rulesPerUser},
                                          {u"maxDelayMinutes"_s, maxDelayMinutes},
                                          {u"verifyAttempts"_s, verifyAttempts}}}};
    }

    QHttpServerResponse handle(const QString &email, const QString &site, const QStringList &rest, Method verb,
                               const QJsonObject &body);
    QHttpServerResponse addMethod(const QString &site, Setup &setup, const QJsonObject &body);
    QHttpServerResponse onMethod(const QString &site, Setup &setup, DemoMethod &method, const QString &action,
                                 Method verb, const QJsonObject &body);
};

// Takes the segments after the site: none for the setup, "push", or "methods" with an optional id
// and action. Adding and deleting are dealt with from here because they change the list, while
// onMethod works on one entry in it.
QHttpServerResponse NotifyRoutes::State::handle(const QString &email, const QString &site, const QStringList &rest,
                                                Method verb, const QJsonObject &body)
{
    Setup &setup = setupOf(email, site);
    if (rest.isEmpty()) {
        if (verb != Method::Get)
            return fail(Status::MethodNotAllowed, u"method_not_allowed"_s, u"Not allowed here."_s);
        return QHttpServerResponse(answer(site, setup));
    }
    if (rest == QStringList{u"push"_s}) {
        if (verb != Method::Post && verb != Method::Delete)
            return fail(Status::MethodNotAllowed, u"method_not_allowed"_s, u"Not allowed here."_s);
        setup.pushEnabled = verb == Method::Post;
        if (print)
            print(u"notify push %1 at %2 for %3"_s.arg(setup.pushEnabled ? u"on"_s : u"off"_s, site, email));
        return QHttpServerResponse(QJsonObject{{u"method"_s, methodJson(pushMethod(setup.pushEnabled))}});
    }
    // A trailing slash after the site leaves one empty segment, which is not "methods" and so ends
    // here as 404.
    if (rest.first() != u"methods"_s || rest.size() > 3)
        return fail(Status::NotFound, u"not_found"_s, u"Not found."_s);
    if (rest.size() == 1) {
        if (verb != Method::Post)
            return fail(Status::MethodNotAllowed, u"method_not_allowed"_s, u"Not allowed here."_s);
        return addMethod(site, setup, body);
    }
    // Searches only this user's setup at this site, so an id from another setup answers 404. So
    // does "push", which is not in the list.
    const auto method = std::find_if(setup.methods.begin(), setup.methods.end(),
                                     [&](const DemoMethod &m) { return m.id == rest.at(1); });
    if (method == setup.methods.end())
        return fail(Status::NotFound, u"method_not_found"_s, u"That contact method no longer exists."_s);
    // Empty when the path stops at the id, which then means the method itself.
    const QString action = rest.size() == 3 ? rest.at(2) : QString();
    if (action.isEmpty() && verb == Method::Delete) {
        if (method->managed)
            return fail(Status::Forbidden, u"managed_method"_s, u"Your site manages this contact method."_s);
        setup.methods.erase(method);
        // Worked out after the erase, so the removed method no longer counts. At south-works with
        // push off, deleting the starting mobile leaves only the unverified e-mail, and the
        // receipt carries the warning.
        const bool reachable =
            setup.pushEnabled || std::any_of(setup.methods.begin(), setup.methods.end(), routes);
        QJsonObject receipt{{u"deleted"_s, true}};
        if (!reachable)
            receipt.insert(u"warning"_s, u"no_reachable_method_left"_s);
        return QHttpServerResponse(receipt);
    }
    return onMethod(site, setup, *method, action, verb, body);
}

// Runs every check before it takes an id or sends a code, so a refused request leaves the setup
// and the counter as they were.
QHttpServerResponse NotifyRoutes::State::addMethod(const QString &site, Setup &setup, const QJsonObject &body)
{
    const QString channel = body.value(u"channel"_s).toString();
    const QJsonArray channels = siteChannels(site);
    // Asks the same list the client was given, so an unknown, missing or unavailable channel is
    // refused in one place.
    const bool addable = std::any_of(channels.begin(), channels.end(), [&](const QJsonValue &c) {
        const QJsonObject o = c.toObject();
        return o.value(u"channel"_s) == channel && o.value(u"available"_s) == QJsonValue(true) &&
               o.contains(u"fieldId"_s);
    });
    if (!addable)
        return fail(Status::BadRequest, u"channel_unavailable"_s, u"This kind of contact method can't be added here."_s);
    if (!body.value(u"value"_s).isString() || !body.value(u"label"_s).isString())
        return fail(Status::BadRequest, u"invalid_request"_s, u"Label and value must be texts."_s);
    const std::optional<QString> value = validValue(channel, body.value(u"value"_s).toString());
    if (!value) {
        return fail(Status::BadRequest, u"value_invalid"_s,
                    channel == u"sms"_s ? u"Enter a mobile number with its country code."_s
                                        : u"Enter a valid e-mail address."_s);
    }
    if (setup.methods.size() >= methodsPerUser)
        return fail(Status::Conflict, u"method_limit"_s,
                    u"You have the most contact methods allowed at this site. Remove one first."_s);
    // Compares the normalised value: "44 7700 900123" gains its plus first and so is recognised as
    // the mobile each user starts with.
    if (std::any_of(setup.methods.begin(), setup.methods.end(),
                    [&](const DemoMethod &m) { return m.channel == channel && m.display == *value; }))
        return fail(Status::Conflict, u"duplicate_method"_s, u"You already have this contact method."_s);
    DemoMethod method;
    method.id = u"m_"_s + QString::number(nextId++);
    method.channel = channel;
    // A long label is cut to 40 characters here, while PATCH refuses one. An empty label gets a
    // default below.
    method.label = body.value(u"label"_s).toString().trimmed().left(40);
    if (method.label.isEmpty())
        method.label = channel == u"sms"_s ? u"Mobile"_s : u"E-mail"_s;
    method.display = *value;
    method.state = u"unverified"_s;
    // Must come before the append, which stores a copy: code and cooldown set on the local object
    // afterwards would not reach the list.
    sendCode(site, method, true);
    setup.methods.append(method);
    return QHttpServerResponse(QJsonObject{{u"id"_s, method.id},
                                           {u"verificationSent"_s, true},
                                           {u"cooldownEndsAt"_s, isoUtc(*method.cooldownEndsAt)}},
                               Status::Created);
}

// Handles verify, resend, rules and PATCH. `method` refers to an entry in the setup's list, so
// changes to it last, and the list must not grow or shrink while it is in use.
QHttpServerResponse NotifyRoutes::State::onMethod(const QString &site, Setup &setup, DemoMethod &method,
                                                  const QString &action, Method verb, const QJsonObject &body)
{
    Q_UNUSED(setup);
    const QDateTime at = now();
    if (action == u"verify"_s && verb == Method::Post) {
        if (method.state != u"unverified"_s)
            return fail(Status::Conflict, u"already_verified"_s, u"This contact method is already verified."_s);
        if (!method.code)
            return fail(Status::Conflict, u"no_code"_s, u"Ask for a code first."_s);
        // Checked before the code is compared, so an expired code uses no try. From the exact
        // second of expiry it no longer works.
        if (method.code->expiresAt <= at) {
            method.code.reset();
            return fail(Status::BadRequest, u"code_expired"_s, u"That code has expired. Ask for a new one."_s);
        }
        const QJsonValue code = body.value(u"code"_s);
        // A JSON number has no leading zeros, so 42 is padded to "000042" before the comparison.
        const QString given = code.isDouble() ? QString::number(qint64(code.toDouble())).rightJustified(6, u'0')
                                              : QString();
        if (given != method.code->code) {
            // With three tries, the first two wrong codes answer 2 and 1 remaining. The third
            // drops the code and answers 429; the cooldown still applies before the next send.
            if (--method.code->attemptsLeft <= 0) {
                method.code.reset();
                return fail(Failure{Status::TooManyRequests, u"too_many_attempts"_s,
                                    u"Too many wrong codes. Ask for a new one."_s,
                                    {{u"attemptsRemaining"_s, 0}}});
            }
            return fail(Failure{Status::BadRequest, u"code_invalid"_s, u"That code isn't right."_s,
                                {{u"attemptsRemaining"_s, method.code->attemptsLeft}}});
        }
        method.code.reset();
        method.state = u"silent"_s; // verified, not yet routed
        if (print)
            print(u"notify method verified at %1: %2"_s.arg(site, method.display));
        return QHttpServerResponse(methodJson(method));
    }
    if (action == u"resend"_s && verb == Method::Post) {
        if (method.state != u"unverified"_s)
            return fail(Status::Conflict, u"already_verified"_s, u"This contact method is already verified."_s);
        // Sending is allowed again from the very second the cooldown ends. A request 20 s after
        // the last send gets a retryAfter of 40.
        if (method.cooldownEndsAt && *method.cooldownEndsAt > at) {
            const qint64 wait = at.secsTo(*method.cooldownEndsAt);
            return fail(Failure{Status::TooManyRequests, u"cooldown"_s,
                                u"Wait a moment before asking for another code."_s,
                                {{u"retryAfter"_s, wait}, {u"cooldownEndsAt"_s, isoUtc(*method.cooldownEndsAt)}}});
        }
        // Has to be read before sendCode, which may replace the code. It repeats sendCode's test,
        // so that the answer tells the user whether the earlier message still holds.
        const bool same = method.code && method.code->expiresAt > at;
        sendCode(site, method, false);
        return QHttpServerResponse(
            QJsonObject{{u"sameCode"_s, same}, {u"cooldownEndsAt"_s, isoUtc(*method.cooldownEndsAt)}});
    }
    // Replaces the whole list of delays. Nothing is stored until every check has passed, so a
    // refusal keeps the old delays.
    if (action == u"rules"_s && verb == Method::Put) {
        if (method.managed)
            return fail(Status::Forbidden, u"managed_method"_s, u"Your site manages this contact method."_s);
        if (method.state == u"unverified"_s)
            return fail(Status::Conflict, u"not_verified"_s, u"Verify this contact method first."_s);
        const QJsonValue minutes = body.value(u"afterMinutes"_s);
        if (!minutes.isArray())
            return fail(Status::BadRequest, u"invalid_request"_s, u"afterMinutes must be a list."_s);
        QList<int> fires;
        for (const QJsonValue &m : minutes.toArray()) {
            // Going to int and back exposes fractions: 7.5 becomes 7 and no longer equals itself.
            // 0 and 60 are both allowed.
            if (!m.isDouble() || m.toDouble() != double(int(m.toDouble())) || m.toInt() < 0 ||
                m.toInt() > maxDelayMinutes)
                return fail(Status::BadRequest, u"rule_invalid"_s,
                            u"Each delay must be a whole number of minutes from 0 to %1."_s.arg(maxDelayMinutes));
            if (!fires.contains(m.toInt()))
                fires.append(m.toInt());
        }
        if (fires.size() > rulesPerUser)
            return fail(Status::Conflict, u"rule_limit"_s,
                        u"A contact method can have at most %1 delays."_s.arg(rulesPerUser));
        // An empty list would stop the alarms, so the client must confirm with acknowledgeSilent
        // set to JSON true.
        if (fires.isEmpty() && body.value(u"acknowledgeSilent"_s) != QJsonValue(true))
            return fail(Status::Conflict, u"would_silence"_s,
                        u"Without a delay this contact method gets no alarms."_s);
        std::sort(fires.begin(), fires.end());
        method.firesAfterMinutes = fires;
        // State and delays change together, which keeps a live method from having no delays. [15,
        // 0, 15] is stored as 0, 15 and is live.
        method.state = fires.isEmpty() ? u"silent"_s : u"live"_s;
        return QHttpServerResponse(methodJson(method));
    }
    if (action.isEmpty() && verb == Method::Patch) {
        if (method.managed)
            return fail(Status::Forbidden, u"managed_method"_s, u"Your site manages this contact method."_s);
        // Only keys that are present are changed, so a body without either one just returns the
        // method as it is.
        if (body.contains(u"label"_s)) {
            const QString label = body.value(u"label"_s).toString().trimmed();
            if (!body.value(u"label"_s).isString() || label.isEmpty() || label.size() > 40)
                return fail(Status::BadRequest, u"label_invalid"_s, u"A name has 1 to 40 characters."_s);
            method.label = label;
        }
        if (body.contains(u"statusUpdates"_s)) {
            if (!body.value(u"statusUpdates"_s).isBool())
                return fail(Status::BadRequest, u"invalid_request"_s, u"statusUpdates must be a boolean."_s);
            if (method.statusUpdatesLocked)
                return fail(Status::Conflict, u"status_updates_locked"_s,
                            u"Status updates can't be changed for this contact method."_s);
            method.statusUpdates = body.value(u"statusUpdates"_s).toBool();
        }
        return QHttpServerResponse(methodJson(method));
    }
    // Reached by an unknown action as well as by a wrong verb, so both answer 405.
    return fail(Status::MethodNotAllowed, u"method_not_allowed"_s, u"Not allowed here."_s);
}

// An empty `now` falls back to the system clock in UTC; tests can pass their own to move through
// expiry and cooldown.
NotifyRoutes::NotifyRoutes(QHttpServer &server, IdentityServer &identity, LinePrinter print, Now now)
    : m_state(std::make_shared<State>(
          State{identity, std::move(print), now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); }),
                {}, 1}))
{
    // The handler holds its own share of the state, so it keeps working after the NotifyRoutes
    // object is gone.
    const std::shared_ptr<State> state = m_state;
    server.route<NotifyPathRule>([state](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = state->identity.callerOf(request);
        const QString email = claims ? claims->value(u"email"_s).toString() : QString();
        if (email.isEmpty())
            return fail(Status::Unauthorized, u"not_authenticated"_s, u"Sign in again."_s);
        // Has a value here, because the rule matched this request by the same function on the same
        // path.
        QStringList segments = *notifySegments(request.url().path(QUrl::FullyEncoded));
        const QString site = segments.takeFirst();
        if (!isDemoSite(site))
            return fail(Status::NotFound, u"site_not_found"_s, u"This site doesn't exist."_s);
        if (!mayUse(*claims, site))
            return fail(Status::Forbidden, u"not_provisioned"_s,
                        u"You don't receive alarms from this site."_s);
        QJsonObject body;
        // A missing body becomes an empty object, so requests such as resend need not send one.
        // Anything else that is not a JSON object is refused before a setup is created.
        if (!request.body().isEmpty()) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(request.body(), &error);
            if (error.error != QJsonParseError::NoError || !document.isObject())
                return fail(Status::BadRequest, u"invalid_request"_s, u"The body must be a JSON object."_s);
            body = document.object();
        }
        return state->handle(email, site, segments, request.method(), body);
    });
}

std::optional<QString> NotifyRoutes::pendingCode(const QString &email, const QString &site,
                                                 const QString &methodId) const
{
    // Looks up without creating, so asking about an unknown user leaves no setup behind.
    const auto it = m_state->setups.find(std::make_pair(email.trimmed().toLower(), site));
    if (it == m_state->setups.end())
        return std::nullopt;
    for (const DemoMethod &method : it->second.methods) {
        if (method.id == methodId && method.code)
            return method.code->code;
    }
    return std::nullopt;
}

} // namespace korvo::dev

/*
 * Answers the notify client's calls from a map of site setups, so a test can watch what a flow
 * sends and what comes back without a network. Each operation first appends a line to the log,
 * then waits in the shared gate-and-refusal step under its own name, and touches the stored setup
 * after that. A refused or held call is therefore already in the log while the setup is still
 * unchanged. Stored methods are looked up after the wait, so a change made while a call was held
 * counts. The free functions at the end build the methods and setups that tests put into the map.
 */
#include "inmemorynotifyarea.h"

using namespace Qt::StringLiterals;

namespace korvo::testing {

// Keeps call order and drops the entries that start with "read " including the space: from "read
// a" and "rename a m1 Cell" only the second is left. Refused writes stay in, since they are logged
// before they fail.
QStringList InMemoryNotifyArea::writes() const
{
    QStringList out;
    for (const QString &call : calls) {
        if (!call.startsWith(u"read "_s))
            out.append(call);
    }
    return out;
}

// Returns the exception as a pointer so that a test can park it in refuseNext and have it thrown
// later. The status goes into both the inner error text and the outer exception, so 400 also reads
// "API error: 400".
std::exception_ptr InMemoryNotifyArea::refusal(const QString &code, const QString &message, int status)
{
    auto error = std::make_shared<ApiException>(u"API error: "_s + QString::number(status));
    return std::make_exception_ptr(NotifyException(error, status, code, message, std::nullopt, std::nullopt,
                                                   std::nullopt));
}

// The name is taken by value because a coroutine may suspend here, and a reference could outlive
// the caller's string.
QCoro::Task<> InMemoryNotifyArea::pass(QString operation)
{
    // The gate is removed before the wait, so it holds one call and a second call of the same
    // operation runs through. The local pointer keeps the promise alive meanwhile.
    if (const auto gate = gates.value(operation)) {
        gates.remove(operation);
        co_await gate->future();
    }
    // Looked up after the gate, so a test can decide on the refusal while the call is held. Taking
    // it out makes it throw once; with none set, take gives a null pointer and the call goes on.
    if (const auto refusal = refuseNext.take(operation))
        std::rethrow_exception(refusal);
}

// Points into the stored list, so it holds only until that list changes. Fetch it after the wait
// in pass, not before. An unknown site or id gives null.
NotifyMethod *InMemoryNotifyArea::method(const QString &site, const QString &id)
{
    auto it = sites.find(site);
    if (it == sites.end())
        return nullptr;
    for (NotifyMethod &m : it->methods) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

QCoro::Task<NotifySelf> InMemoryNotifyArea::read(QString site)
{
    calls.append(u"read "_s + site);
    co_await pass(u"read"_s);
    // An unlisted site answers with the unknown form and is not added to the map, unlike the
    // writes that use sites[site].
    co_return sites.value(site, NotifySelf::unknownForm());
}

QCoro::Task<NotifyAddReceipt> InMemoryNotifyArea::addMethod(QString site, QString channel, QString label, QString value)
{
    calls.append(u"addMethod %1 %2 %3 %4"_s.arg(site, channel, label, value));
    co_await pass(u"addMethod"_s);
    // Counted after pass, so a refused call uses up no number. The first id is m-new-1, and the
    // count runs on across sites.
    const QString id = u"m-new-"_s + QString::number(++addedCount);
    NotifyMethod added;
    added.id = id;
    added.channel = channel;
    added.label = label;
    added.display = value;
    added.state = NotifyMethodState::unverified;
    sites[site].methods.append(added);
    co_return NotifyAddReceipt{id, nextVerificationSent, std::nullopt};
}

QCoro::Task<NotifyMethod> InMemoryNotifyArea::verify(QString site, QString methodId, int code)
{
    calls.append(u"verify %1 %2 %3"_s.arg(site, methodId).arg(code));
    co_await pass(u"verify"_s);
    // A method deleted while this call was held is gone by now and ends in the 404 below.
    NotifyMethod *m = method(site, methodId);
    if (!m)
        throw NotifyException(std::make_shared<ApiException>(u"API error: 404"_s), 404, u"not_found"_s,
                              u"That contact method no longer exists."_s, std::nullopt, std::nullopt, std::nullopt);
    // A right code does not make the method live: it has no alert times yet, and setRules with at
    // least one time is what turns it live. The code's value is not checked; a test sets a refusal
    // for a wrong one.
    m->state = NotifyMethodState::silent;
    m->firesAfterMinutes = {};
    co_return NotifyMethod(*m); // a copy: co_return would move from the store
}

QCoro::Task<NotifyResendReceipt> InMemoryNotifyArea::resend(QString site, QString methodId)
{
    calls.append(u"resend %1 %2"_s.arg(site, methodId));
    co_await pass(u"resend"_s);
    co_return NotifyResendReceipt{};
}

QCoro::Task<NotifyMethod> InMemoryNotifyArea::setRules(QString site, QString methodId, QList<int> afterMinutes,
                                                     bool acknowledgeSilent)
{
    QStringList minutes;
    for (int m : afterMinutes)
        minutes.append(QString::number(m));
    // The times {0, 10} with the acknowledgement log as "[0,10] ack", and an empty list without it
    // as "[] -".
    calls.append(u"setRules %1 %2 [%3] %4"_s.arg(site, methodId, minutes.join(u','),
                                                 acknowledgeSilent ? u"ack"_s : u"-"_s));
    co_await pass(u"setRules"_s);
    NotifyMethod *m = method(site, methodId);
    if (!m)
        throw NotifyException(std::make_shared<ApiException>(u"API error: 404"_s), 404, u"not_found"_s,
                              u"That contact method no longer exists."_s, std::nullopt, std::nullopt, std::nullopt);
    m->firesAfterMinutes = afterMinutes;
    // Only a live or silent method follows its times. An unverified or stopped one stores them but
    // keeps its state, so timing alone cannot bring it into use.
    if (m->state == NotifyMethodState::live || m->state == NotifyMethodState::silent)
        m->state = afterMinutes.isEmpty() ? NotifyMethodState::silent : NotifyMethodState::live;
    co_return NotifyMethod(*m); // a copy: co_return would move from the store
}

QCoro::Task<NotifyMethod> InMemoryNotifyArea::rename(QString site, QString methodId, QString label)
{
    calls.append(u"rename %1 %2 %3"_s.arg(site, methodId, label));
    co_await pass(u"rename"_s);
    NotifyMethod *m = method(site, methodId);
    if (m)
        m->label = label;
    // A missing method is no error here, unlike in verify and setRules: nothing changes and a
    // default-built method is the answer.
    const NotifyMethod answer = m ? *m : NotifyMethod{};
    co_return answer;
}

QCoro::Task<NotifyMethod> InMemoryNotifyArea::setStatusUpdates(QString site, QString methodId, bool on)
{
    calls.append(u"setStatusUpdates %1 %2 %3"_s.arg(site, methodId, on ? u"on"_s : u"off"_s));
    co_await pass(u"setStatusUpdates"_s);
    NotifyMethod *m = method(site, methodId);
    if (m)
        m->statusUpdates = on;
    const NotifyMethod answer = m ? *m : NotifyMethod{};
    co_return answer;
}

QCoro::Task<NotifyDeleteReceipt> InMemoryNotifyArea::deleteMethod(QString site, QString methodId)
{
    calls.append(u"deleteMethod %1 %2"_s.arg(site, methodId));
    co_await pass(u"deleteMethod"_s);
    // An unknown id removes nothing. The receipt depends on what is left, not on what went: with
    // only silent or unverified methods remaining it carries the warning code, and one live method
    // is enough to leave it out.
    QList<NotifyMethod> &methods = sites[site].methods;
    methods.removeIf([&](const NotifyMethod &m) { return m.id == methodId; });
    bool anyLive = false;
    for (const NotifyMethod &m : methods)
        anyLive = anyLive || m.state == NotifyMethodState::live;
    co_return NotifyDeleteReceipt{anyLive ? std::nullopt : std::optional(u"no_reachable_method_left"_s)};
}

QCoro::Task<NotifyMethod> InMemoryNotifyArea::enablePush(QString site)
{
    calls.append(u"enablePush "_s + site);
    co_await pass(u"enablePush"_s);
    // Only the flag changes. The push method in the answer is not added to the site's list, so a
    // test that needs it there must put it in.
    sites[site].pushEnabled = true;
    co_return pushMethod();
}

QCoro::Task<NotifyMethod> InMemoryNotifyArea::disablePush(QString site)
{
    calls.append(u"disablePush "_s + site);
    co_await pass(u"disablePush"_s);
    sites[site].pushEnabled = false;
    NotifyMethod method = pushMethod();
    method.state = NotifyMethodState::silent;
    co_return method;
}

NotifyMethod pushMethod()
{
    NotifyMethod method;
    method.id = u"m-push"_s;
    method.channel = u"webhook"_s;
    method.label = u"Fernlo app"_s;
    method.display = u"Fernlo app"_s;
    method.state = NotifyMethodState::live;
    method.managed = true;
    method.firesAfterMinutes = {0};
    return method;
}

NotifyMethod smsMethod(const QString &id, const QString &label, const QString &display, NotifyMethodState state,
                       QList<int> fires)
{
    NotifyMethod method;
    method.id = id;
    method.channel = u"sms"_s;
    method.label = label;
    method.display = display;
    method.state = state;
    method.firesAfterMinutes = fires;
    return method;
}

NotifySelf smsSite(QList<NotifyMethod> methods, std::optional<int> methodsPerUser)
{
    NotifySelf self;
    self.unknown = false;
    self.reachable = true;
    self.pushEnabled = true;
    NotifyChannel sms;
    sms.channel = u"sms"_s;
    sms.available = true;
    sms.label = u"Text message"_s;
    sms.fieldId = u"phone"_s;
    sms.inputType = u"tel"_s;
    sms.hint = u"A mobile number that can receive texts."_s;
    NotifyChannel voice;
    voice.channel = u"voice"_s;
    voice.available = false;
    voice.label = u"Phone call"_s;
    self.channels = {sms, voice};
    // The push method comes first, so the caller's methods start at index 1.
    self.methods = {pushMethod()};
    self.methods.append(methods);
    self.limits.methodsPerUser = methodsPerUser;
    return self;
}

} // namespace korvo::testing

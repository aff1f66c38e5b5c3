#pragma once
// The backend client of the user's notify area at one site
// ("/me/notify/<site>"). The read may be retried by the transport; writes
// never are. Every HTTP failure is thrown as a NotifyException. Site and
// method ids go into the path as one encoded segment each.

#include "data/notify/notifymodels.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace korvo {

class HttpClient;

class TolvanNotifyClient {
public:
    explicit TolvanNotifyClient(std::shared_ptr<HttpClient> http);
    virtual ~TolvanNotifyClient() = default;

    // GET base.
    [[nodiscard]] virtual QCoro::Task<NotifySelf> read(QString site);
    // POST base/methods {"channel", "label", "value"}.
    virtual QCoro::Task<NotifyAddReceipt> addMethod(QString site, QString channel, QString label, QString value);
    // POST method/verify {"code": integer}.
    virtual QCoro::Task<NotifyMethod> verify(QString site, QString methodId, int code);
    // POST method/resend.
    virtual QCoro::Task<NotifyResendReceipt> resend(QString site, QString methodId);
    // PUT method/rules {"afterMinutes", "acknowledgeSilent"}.
    virtual QCoro::Task<NotifyMethod> setRules(QString site, QString methodId, QList<int> afterMinutes,
                                               bool acknowledgeSilent);
    // PATCH method {"label"}.
    virtual QCoro::Task<NotifyMethod> rename(QString site, QString methodId, QString label);
    // PATCH method {"statusUpdates"}.
    virtual QCoro::Task<NotifyMethod> setStatusUpdates(QString site, QString methodId, bool on);
    // DELETE method.
    virtual QCoro::Task<NotifyDeleteReceipt> deleteMethod(QString site, QString methodId);
    // POST base/push; the answer's "method".
    virtual QCoro::Task<NotifyMethod> enablePush(QString site);
    // DELETE base/push; the answer's "method".
    virtual QCoro::Task<NotifyMethod> disablePush(QString site);

    // "/me/notify/<site>", the site encoded as one segment.
    [[nodiscard]] static QString basePath(const QString &site);
    // basePath + "/methods/<method id>", the id encoded as one segment.
    [[nodiscard]] static QString methodPath(const QString &site, const QString &methodId);

private:
    std::shared_ptr<HttpClient> m_http;
};

} // namespace korvo
